/*
 * Runs a button's listeners and lets them be added or removed while a click is under way. Removal
 * only marks an entry; compact() erases the marked ones once running_ is back to 0, so the
 * positions click() walks stay valid even when a listener clicks the button again.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"

namespace engine {

namespace {
const auto reg = registerType<Button>("Button").field<bool>("interactable", &Button::setInteractable);
}

Button::ListenerId Button::addListener(std::function<void()> fn) {
  auto id = static_cast<ListenerId>(nextId_++);
  listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(fn)}));
  return id;
}

void Button::removeListener(ListenerId id) {
  for (auto& l : listeners_)
    if (l->id == id) l->removed = true;
  if (running_ == 0) compact();
}

void Button::removeAllListeners() {
  for (auto& l : listeners_) l->removed = true;
  if (running_ == 0) compact();
}

std::size_t Button::listenerCount() const {
  return static_cast<std::size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed; }));
}

void Button::click() {
  // A listener may load a scene and take this button with it; the handle notices.
  ObjectRef self(&object());
  ++running_;
  // The count is fixed before the loop: if the first of two listeners adds a third, this pass
  // still ends after two.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<Listener> l = listeners_[i];
    if (l->removed) continue;
    l->fn();
    // running_ and listeners_ died with the button, so leave without touching either.
    if (!self.get()) return;
  }
  if (--running_ == 0) compact();
}

void Button::compact() {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->removed; }),
                   listeners_.end());
}

}  // namespace engine
