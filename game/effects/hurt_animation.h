#pragma once
// HurtAnimation: a unit's sprite flashes to a colour and back when it is hit: one third of a
// second toward the flash colour and one third back, at the default speed. A hit during a
// flash only changes the colour; the flash goes on from where it is, so a burst of hits
// reads as one flash rather than a flicker.
//
// The sprite is the renderer of the child named "Sprite"; its colour at the first tick is
// the colour the flash returns to, so a tinted template stays tinted.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class SpriteRenderer;
}

class HurtAnimation : public engine::Component {
 public:
  void onFirstTick() override;
  void onTick() override;

  // Called by the damage model with true and the colour of the kind of hit.
  void setFlashing(bool flashing, engine::Color flashColor);

  bool isFlashing() const { return flashing; }

  engine::Color flashColor{1, 0, 0, 1};  // scene data: colour at the peak
  float speed = 3;                       // scene data: change of the point per second

 private:
  engine::ComponentRef<engine::SpriteRenderer> spriteRenderer;  // may be empty
  engine::Color normalColor;  // the sprite's own colour, read at the first tick
  bool flashing = false;
  bool reverse = false;  // fading back to normalColor
  float colorPoint = 0;  // 0 = normalColor, 1 = flashColor
};
