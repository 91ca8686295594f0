#pragma once
// HealTower: the healer. While another defender (wizard, mana generator, Summoner, ice wall)
// stands within reach ahead of or behind it in its lane, it heals every defender of that
// stretch of lane, itself included, every 8 s. A heal is a hit with a negative amount, so
// each unit's maximum caps it (an ice wall has none).
#include "game/battle/const.h"
#include "game/units/tower.h"

class HealTower : public Tower {
 public:
  void onFirstTick() override;

  float attackDamage = Const::HealWizard::attackDamage;  // negative: a heal

 protected:
  // Forward first, then backward, on the defenders' layer only. Its own collider holds the
  // rays' origin, so the healer never finds itself.
  void LookForTarget() override;
  engine::ColliderId sightedBehind;  // as `sighted`, for the ray behind
  // Heals every defender in a box over its lane, `range` either way.
  void Defend() override;
};
