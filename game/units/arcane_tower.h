#pragma once
// ArcaneTower: the arcane wizard, the one every player starts with. It shoots its
// `projectile` up the lane once a second while an enemy is within reach ahead.
#include "game/units/tower.h"

class ArcaneTower : public Tower {
 public:
  void onFirstTick() override;

  const engine::Template* projectile = nullptr;  // template data: the shot; may be null

 protected:
  void Defend() override { Shoot(projectile); }
};
