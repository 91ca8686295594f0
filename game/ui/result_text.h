#pragma once
// ResultText: a plain one-label alternative to the result screen, for scenes whose UI events
// want to announce the end themselves. Each trigger pauses the level music, writes the line
// and stops game time. The game's own code never calls it.
#include "game/ui/ui_base.h"
#include "platform/core/ref.h"

namespace engine {
class Label;
}

class ResultText : public UIbase {
 public:
  void TriggerWinScreen();   // "You won!"
  void TriggerLoseScreen();  // "You lose!"

  engine::ComponentRef<engine::Label> resultText;  // scene data; may be empty
};
