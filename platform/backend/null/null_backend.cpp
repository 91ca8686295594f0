#include "platform/backend/null/null_backend.h"

namespace engine {

void NullBackend::pollInput(Input& input) {
  input.beginFrame();
  input.setTouchSupported(touch_);
  // One event per frame keeps taps distinct, as a person's would be.
  if (queue_.empty()) return;
  Event e = queue_.front();
  queue_.pop_front();
  if (e.kind == Event::tap) {
    input.press(e.point, touch_);
    input.release(e.point);
  } else {
    input.pressKey(e.key);
  }
}

void NullBackend::queueTap(Vec2 p) { queue_.push_back({Event::tap, p}); }
void NullBackend::queueKey(Key k) { queue_.push_back({Event::keyPress, {}, k}); }

}  // namespace engine
