#pragma once
// CloseWindowEffect: plays a window's closing animation (the animator's "Close" trigger).
// Hiding the window afterwards is the caller's business; the start dialog does it 0.8 s
// later, when the animation is over.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
}

class CloseWindowEffect : public engine::Component {
 public:
  void onFirstTick() override;
  void CloseWindow();

 private:
  engine::ComponentRef<engine::Animator> animator;  // on this object; may be empty
};
