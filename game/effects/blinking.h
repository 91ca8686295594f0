#pragma once
// Blinking: a UI image pulses between two colours for as long as it is shown: from high to
// low and back, at `speed` per second. Runs on the frame delta, so it rests while the game is
// paused.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
}

class Blinking : public engine::Component {
 public:
  void onFirstTick() override;
  void onTick() override;

  engine::Color high{1, 1, 1, 1};          // scene data: colour at point 0
  engine::Color low{0.5f, 0.5f, 0.5f, 1};  // scene data: colour at point 1
  float speed = 3;                         // scene data: change of the point per second

 private:
  // The image on this object (despite the name the field has always had). May be empty.
  engine::ComponentRef<engine::Image> spriteRenderer;
  bool reverse = false;  // moving back toward high
  float colorPoint = 0;  // 0 = high, 1 = low
};
