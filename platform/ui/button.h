#pragma once
// A clickable UI element (its area is its object's RectTransform). Listeners run in the
// order they were added. Adding or removing listeners from inside a listener is safe: a
// removed one does not run, even later in the same click; an added one first runs on the
// next click.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Button : public Component {
 public:
  enum class ListenerId : std::uint64_t {};

  ListenerId addListener(std::function<void()> fn);
  void removeListener(ListenerId id);  // unknown or already removed ids are ignored
  void removeAllListeners();
  std::size_t listenerCount() const;

  // A button that is not interactable stays on screen but lets taps through to whatever
  // button lies below it.
  bool interactable() const { return interactable_; }
  void setInteractable(bool i) { interactable_ = i; }

  // Runs the listeners now, whatever the interactable flag (the UiSystem checks it before
  // calling; tests and scripts may click directly).
  void click();

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
    bool removed = false;
  };
  void compact();

  // Shared, so a listener keeps its own closure alive while the list grows under it.
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;  // nesting depth of click(); the list is compacted only outside it
  bool interactable_ = true;
};

}  // namespace engine
