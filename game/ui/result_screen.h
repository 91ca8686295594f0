#pragma once
// ResultScreen: the end-of-level screen on the object tagged "ResultScreen" (whose canvas the
// level controller hides at the start and shows at the end). It shows the victory or the
// defeat panel, plays its jingle, pauses the level music and stops game time: at once on a
// defeat, 4 s later on a victory, so that the stars can come in and the field can settle
// while the player looks. Its buttons (next level, restart, menu) use the UIbase actions.
#include "game/ui/ui_base.h"
#include "platform/core/ref.h"

class ResultScreen : public UIbase {
 public:
  // Music paused, victory panel on, freeze in 4 s, "Win Screen" jingle, stars rated.
  void TriggerWinScreen();
  // Music paused, defeat panel on, time stopped at once, "Lose Screen" jingle.
  void TriggerLoseScreen();
  // The delayed call of a victory (the name is older than its delay of 4 s).
  void WaitThreeSeconds();

  engine::ObjectRef victoryScreen;  // scene data: inactive until a victory; may be empty
  engine::ObjectRef defeatScreen;   // scene data: inactive until a defeat; may be empty
};
