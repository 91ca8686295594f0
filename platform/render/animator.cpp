#include "platform/render/animator.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
const auto reg = registerType<Animator>("Animator")
                     .field<std::vector<std::string>>("responses", &Animator::setResponses);
}

void Animator::setBool(std::string_view name, bool value) {
  // Units set the same flag every frame: the one set last is tried before the map.
  if (lastBool_ != bools_.end() && lastBool_->first == name) {
    lastBool_->second = value;
    return;
  }
  auto it = bools_.find(name);
  if (it == bools_.end()) it = bools_.emplace(std::string(name), value).first;
  else it->second = value;
  lastBool_ = it;
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) it = triggers_.emplace(std::string(name), Trigger{}).first;
  ++it->second.count;
  it->second.pending = true;
  lastTrigger_ = std::string(name);
}

void Animator::resetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second.pending = false;
}

int Animator::triggerCount(std::string_view name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second.count;
}

bool Animator::isTriggerPending(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second.pending;
}

bool Animator::consumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second.pending) return false;
  it->second.pending = false;
  return true;
}

}  // namespace engine
