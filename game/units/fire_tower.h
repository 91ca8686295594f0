#pragma once
// FireTower: the fire wizard. Its shot burns: every hit adds a burn stack. Shoots every 2 s
// while an enemy is within reach ahead.
#include "game/units/tower.h"

class FireTower : public Tower {
 public:
  void onFirstTick() override;

  const engine::Template* projectile = nullptr;  // template data: the shot; may be null

 protected:
  void Defend() override { Shoot(projectile); }
};
