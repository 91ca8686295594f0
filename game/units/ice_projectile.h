#pragma once
// IceProjectile: the ice wizard's shot. On an enemy (layer 8) it hits, raises an ice wall on
// the enemy's spot unless the enemy is already frozen, and (re)starts the freeze.
#include "game/units/projectile.h"

namespace engine {
class Template;
}

class IceProjectile : public Projectile {
 public:
  // Set from construction as well: a shot may touch an enemy before its first tick.
  IceProjectile() { setUp(); }
  void onFirstTick() override { setUp(); }
  void onContact(engine::BoxCollider& other) override;

  // Template data: the wall to raise. May be null: then there is no wall, the hit and the
  // freeze still land.
  const engine::Template* iceWallTemplate = nullptr;

 private:
  void setUp();
};
