#pragma once
// IceTower: the ice wizard. Its shot freezes the enemy and raises an ice wall on its spot.
// Shoots every 8 s while an enemy is within reach ahead.
#include "game/units/tower.h"

class IceTower : public Tower {
 public:
  void onFirstTick() override;

  const engine::Template* projectile = nullptr;  // template data: the shot; may be null

 protected:
  void Defend() override { Shoot(projectile); }
};
