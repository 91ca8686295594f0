#pragma once
// A sprite drawn at its object's transform, tinted by colour and optionally mirrored.
// Nothing here draws; a windowed backend reads these fields.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

struct Sprite;

class SpriteRenderer : public Component {
 public:
  const Sprite* sprite() const { return sprite_; }
  Color color() const { return color_; }
  bool flipX() const { return flipX_; }
  void setSprite(const Sprite* s) { sprite_ = s; }
  void setColor(Color c) { color_ = c; }
  void setFlipX(bool f) { flipX_ = f; }

 private:
  const Sprite* sprite_ = nullptr;
  Color color_;
  bool flipX_ = false;
};

}  // namespace engine
