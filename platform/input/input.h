#pragma once
// This frame's input: the primary pointer (mouse or first touch), touches, keys. Edges
// ("went down this frame") are set by the backend in the frame's input pass and cleared at
// the start of the next one. Screen points are pixels with the origin at the bottom left.
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class Key { escape };

class Input {
 public:
  // Primary pointer (left mouse button or the first touch).
  bool pointerDown() const { return pointerDown_; }  // pressed this frame
  bool pointerUp() const { return pointerUp_; }      // released this frame
  bool pointerHeld() const { return pointerHeld_; }
  Vec2 pointerPosition() const { return pointer_; }

  bool touchSupported() const { return touchSupported_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Vec2 touchPosition(int index) const { return index >= 0 && index < touchCount() ? touches_[index] : Vec2{}; }

  bool keyDown(Key k) const { return k == Key::escape && escapeDown_; }

  // --- Fed by the backend ---------------------------------------------------------------
  void beginFrame() {
    pointerDown_ = pointerUp_ = escapeDown_ = false;
    if (!pointerHeld_) touches_.clear();
  }
  void setTouchSupported(bool s) { touchSupported_ = s; }
  void movePointer(Vec2 p) {
    pointer_ = p;
    if (!touches_.empty()) touches_[0] = p;
  }
  void press(Vec2 p, bool isTouch) {
    pointer_ = p;
    pointerDown_ = pointerHeld_ = true;
    if (isTouch) touches_.assign(1, p);
  }
  void release(Vec2 p) {
    pointer_ = p;
    pointerUp_ = true;
    pointerHeld_ = false;
  }
  void pressKey(Key k) {
    if (k == Key::escape) escapeDown_ = true;
  }

 private:
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  bool escapeDown_ = false;
  bool touchSupported_ = false;
  Vec2 pointer_;
  std::vector<Vec2> touches_;
};

}  // namespace engine
