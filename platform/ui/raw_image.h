#pragma once
// A texture drawn through a window of its coordinates: uvRect (x, y, width, height, in 0..1
// of the texture; values outside repeat), so a background can scroll by moving the window.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace engine {

struct Sprite;

class RawImage : public Component {
 public:
  const Sprite* texture() const { return texture_; }
  Color color() const { return color_; }
  Rect uvRect() const { return uvRect_; }
  void setTexture(const Sprite* t) { texture_ = t; }
  void setColor(Color c) { color_ = c; }
  void setUvRect(Rect r) { uvRect_ = r; }

 private:
  const Sprite* texture_ = nullptr;
  Color color_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
