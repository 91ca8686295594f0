#pragma once
// Headless backend: no window, no sound device. Input comes from a queue that scripts and
// tests fill; each queued frame's events are delivered in that frame's input pass.
#include <deque>
#include <vector>

#include "platform/core/backend.h"
#include "platform/input/input.h"

namespace engine {

class NullBackend : public Backend {
 public:
  explicit NullBackend(Vec2 screen = {1080, 1920}) : screen_(screen) {}

  void pollInput(Input& input) override;
  Vec2 screenSize() const override { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }
  void setTouchSupported(bool s) { touch_ = s; }

  // A tap at a screen point: pressed and released within the next frame.
  void queueTap(Vec2 screenPoint);
  void queueKey(Key k);
  bool idle() const { return queue_.empty(); }

 private:
  struct Event {
    enum Kind { tap, keyPress } kind;
    Vec2 point;
    Key key = Key::escape;
  };
  Vec2 screen_;
  bool touch_ = false;
  std::deque<Event> queue_;
};

}  // namespace engine
