#pragma once
// LightningTower: the lightning wizard. Its shot strikes hard and arcs to a few enemies
// nearby. Shoots every 5 s while an enemy is within reach ahead.
#include "game/units/tower.h"

class LightningTower : public Tower {
 public:
  void onFirstTick() override;

  const engine::Template* projectile = nullptr;  // template data: the shot; may be null

 protected:
  void Defend() override { Shoot(projectile); }
};
