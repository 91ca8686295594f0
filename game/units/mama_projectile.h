#pragma once
// MamaProjectile: the boss's shot. It flies toward the player's edge (-z) and hits anything
// with health except the Summoner, which it passes through on its way to the wizards.
#include "game/units/projectile.h"

class MamaProjectile : public Projectile {
 public:
  // Set from construction as well: a shot may touch something before its first tick.
  MamaProjectile() { setUp(); }
  void onFirstTick() override { setUp(); }
  void onContact(engine::BoxCollider& other) override;

 private:
  void setUp();
};
