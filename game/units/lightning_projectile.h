#pragma once
// LightningProjectile: the lightning wizard's shot. On an enemy (layer 8) it strikes it, then
// arcs to at most Const::LightningWizard::chainCount other enemies inside a cube around it,
// in the order the physics engine reports them (no sorting by distance, no second jump).
#include "game/units/projectile.h"

namespace engine {
class SceneObject;
}

class LightningProjectile : public Projectile {
 public:
  // Set from construction as well: a shot may touch an enemy before its first tick.
  LightningProjectile() { setUp(); }
  void onFirstTick() override { setUp(); }
  void onContact(engine::BoxCollider& other) override;

 private:
  void setUp();
  void Chain(engine::SceneObject& struck);
};
