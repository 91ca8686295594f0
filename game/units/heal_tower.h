#pragma once
// HealTower: the healer. While another defender (wizard, mana generator, Summoner, ice wall)
// stands within reach ahead of or behind it in its lane, it heals every defender of that
// stretch of lane, itself included, every 8 s. A heal is a hit with a negative amount, so
// each unit's maximum caps it (an ice wall has none).
#include "game/battle/const.h"
#include "game/units/tower.h"
#include "platform/physics/queries.h"

class HealTower : public Tower {
 public:
  void onFirstTick() override;

  float attackDamage = Const::HealWizard::attackDamage;  // negative: a heal

 protected:
  // Forward first, then backward, on the defenders' layer only. Its own collider holds the
  // rays' origin, so the healer never finds itself.
  void LookForTarget() override;
  // What each ray found last (see engine::RayWatch): the healer checks the defender it saw, or
  // knows its lane is still clear, without casting again.
  engine::RayWatch clearAhead, clearBehind;
  // Heals every defender in a box over its lane, `range` either way.
  void Defend() override;
};
