#pragma once
// TextEffect: a floating text (damage numbers and the like) that rises, shrinks and is gone.
// One `speed` drives all three, so a faster text rises faster, shrinks faster and lives
// shorter: with the defaults it lives 2 s, rises 1 unit and loses 1 point of font size.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Label;
}

class TextEffect : public engine::Component {
 public:
  void onFirstTick() override;
  void onTick() override;

  float lifetime = 1;   // scene data: life left, used up at `speed` per second
  float speed = 0.5f;   // scene data: rise (units/s), shrink (points/s) and ageing rate

 private:
  // The label on the first child of the first child (the template's canvas, then its text).
  engine::ComponentRef<engine::Label> text;  // may be empty
};
