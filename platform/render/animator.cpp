/*
 * Keeps named bool flags and counted triggers, and registers the type with its `responses` field.
 * The flag set last sits in members of its own and moves to the map only when a different flag is
 * set, so reads must try those members first. A trigger carries a count that only grows and a
 * pending mark that consumeTrigger() or resetTrigger() clears.
 */
#include "platform/render/animator.h"

#include "platform/assets/registry.h"

namespace engine {

namespace {
const auto reg = registerType<Animator>("Animator")
                     .field<std::vector<std::string>>("responses", &Animator::setResponses);
}

namespace {
// Flag names are a few letters: compared here, without a call into the C library.
bool sameName(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

void Animator::setBool(std::string_view name, bool value) {
  if (hasLastBool_ && sameName(lastBoolName_, name)) {
    lastBoolValue_ = value;
    return;
  }
  // The outgoing flag is saved before its slot is reused, overwriting any older entry. Setting
  // run=true, jump=true, run=false leaves run=true in the map, while getBool("run") answers false
  // from the slot.
  if (hasLastBool_) bools_.insert_or_assign(lastBoolName_, lastBoolValue_);
  lastBoolName_.assign(name);
  lastBoolValue_ = value;
  hasLastBool_ = true;
}

bool Animator::getBool(std::string_view name) const {
  if (hasLastBool_ && sameName(lastBoolName_, name)) return lastBoolValue_;
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end()) it = triggers_.emplace(std::string(name), Trigger{}).first;
  ++it->second.count;
  // Pending is a mark, not a queue: two firings before a consume raise the count by 2 but give one
  // true.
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
