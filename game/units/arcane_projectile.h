#pragma once
// ArcaneProjectile: the arcane wizard's shot. Plain damage on anything with health it touches
// (the base contact); it flies on through everything else.
#include "game/units/projectile.h"

class ArcaneProjectile : public Projectile {
 public:
  // The numbers are in place from construction too: a shot may touch an enemy in the very
  // frame it is created, before its first tick.
  ArcaneProjectile() { setUp(); }
  void onFirstTick() override { setUp(); }

 private:
  void setUp();
};
