#pragma once
// LevelReward: what winning a level of the first dungeon gives, the first time. It sits on
// the level controller's object, which calls Claim on a win after banking the gems and
// before saving; it keeps no state of its own (the progress lives in UserData).
#include "platform/core/component.h"

class LevelReward : public engine::Component {
 public:
  // Grants the reward of the active scene's level if the player has not passed it yet.
  void Claim();

 private:
  // The rewards set the progress (never add to it), so replaying a level cannot push it on.
  void Dung1Lvl1();
  void Dung1Lvl2();
  void Dung1Lvl3();
  void Dung1Lvl4();
  void Dung1Lvl5();
};
