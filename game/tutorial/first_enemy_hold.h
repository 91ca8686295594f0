#pragma once
// FirstEnemyHold: keeps the tutorial's first enemy where it was placed, with a sure gem.
//
// The tutorial tells the enemy so (speed 0, gem rate 1) on the frame it sees it released,
// but the enemy takes its own numbers from its table at its first tick, which may come on
// the next frame and would undo that. The tutorial therefore adds this to the enemy's object
// before the release: added later than the enemy's own component, it has its first tick in
// the same pass, right after the enemy's, and before the enemy's first step. So the hold is
// in force from the release on, whatever order the controller, the enemy and the tutorial
// tick in. It does nothing after that first tick: letting the enemy walk is the tutorial's.
#include "platform/core/component.h"

class FirstEnemyHold : public engine::Component {
 public:
  void onFirstTick() override;
};
