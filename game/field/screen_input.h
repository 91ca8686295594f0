#pragma once
// ScreenInput: turns the current tap (or mouse click) into the point of the field floor under
// it, or into a fixed sentinel when the tap is not over the floor. Lives on the main camera.
#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"

class ScreenInput : public engine::Component {
 public:
  void onFirstTick() override;

  // The floor point (layer 9) under the current tap, or getOffBoundsVector().
  engine::Vec3 findPosClicked();
  engine::Vec3 getOffBoundsVector() const { return offBounds; }

 private:
  float raycastDistance = std::numeric_limits<float>::infinity();
  bool touchScreen = false;
  // The most negative 32-bit integer on every axis: no field is ever that far out.
  engine::Vec3 offBounds{-2147483648.0f, -2147483648.0f, -2147483648.0f};
};
