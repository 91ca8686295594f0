#pragma once
// ResultScreen: the end-of-level screen on the object tagged "ResultScreen" (whose canvas the
// level controller hides at the start and shows at the end). It shows the victory or the
// defeat panel and stops game time: at once on a defeat, 4 s later on a victory so that the
// stars can come in and the field can settle while the player looks.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class ResultScreen : public engine::Component {
 public:
  void TriggerWinScreen();
  void TriggerLoseScreen();
  // The delayed call of a victory (the name is older than its delay of 4 s).
  void WaitThreeSeconds();

  engine::ObjectRef victoryScreen;  // scene data: inactive until a victory; may be empty
  engine::ObjectRef defeatScreen;   // scene data: inactive until a defeat; may be empty
};
