#pragma once
// FireProjectile: the fire wizard's shot. It acts only on enemies (layer 8): the hit, then one
// burn stack. On anything else it flies on.
#include "game/units/projectile.h"

class FireProjectile : public Projectile {
 public:
  // Set from construction as well: a shot may touch an enemy before its first tick.
  FireProjectile() { setUp(); }
  void onFirstTick() override { setUp(); }
  void onContact(engine::BoxCollider& other) override;

 private:
  void setUp();
};
