#pragma once
// PopUp: the tutorial's speech box, on the root of "Prefabs/UI/Tutorial/PopUp" (a screen
// canvas). Its child "Button" is the box itself, a UI button whose child "Text" holds the
// message. Tapping the box closes the pop-up, but only while the button is interactable: a
// box that is not stays until the tutorial removes it, and taps pass through it to the
// control the message names.
#include "platform/core/component.h"

class PopUp : public engine::Component {
 public:
  // Wires the box to close the pop-up, and has the canvas drawn by the camera tagged
  // "UICamera" (without one the template's camera stays).
  void onFirstTick() override;
};
