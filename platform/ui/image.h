#pragma once
// A sprite in a UI rect, tinted, optionally only partly filled (health bars, cool-downs).
// Hidden with the Component's enabled flag.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

struct Sprite;

class Image : public Component {
 public:
  const Sprite* sprite() const { return sprite_; }
  Color color() const { return color_; }
  float fillAmount() const { return fillAmount_; }
  void setSprite(const Sprite* s) { sprite_ = s; }
  void setColor(Color c) { color_ = c; }
  void setFillAmount(float f) { fillAmount_ = clamp01(f); }  // kept within 0..1

 private:
  const Sprite* sprite_ = nullptr;
  Color color_;
  float fillAmount_ = 1;
};

}  // namespace engine
