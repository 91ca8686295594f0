#pragma once
// ManaGenerator: a placeable unit from the shop that adds Const::ManaGenerator's amount to
// the level's mana every manaGrantRate seconds of game time, except while frozen. It does
// not look for targets; its own frame tick replaces the tower's.
#include "game/units/tower.h"
#include "platform/core/ref.h"

class LevelMain;

class ManaGenerator : public Tower {
 public:
  void onFirstTick() override;
  void onTick() override;

  float lastManaGrant = 0;  // game time of the last grant
  // The level controller on the object tagged "LevelMain"; may be empty (then no mana).
  engine::ComponentRef<LevelMain> levelMain;
};
