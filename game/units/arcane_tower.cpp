/*
 * Sets the arcane wizard up on its first tick, with statistics from its table, two named sounds
 * and the animator, then calls PushEnemies.
 */
#include "game/units/arcane_tower.h"

#include "platform/assets/registry.h"

namespace {
const auto reg =
    engine::registerType<ArcaneTower>("ArcaneTower").base("Tower").field("projectile", &ArcaneTower::projectile);
}  // namespace

void ArcaneTower::onFirstTick() {
  takeStats<Const::ArcaneWizard>(Const::Elements::arcane, Const::Units::arcane);
  death = sourceNamed("Wizard Death Sound");
  attack = sourceNamed("Arcane Projectile");
  findAnimator();
  PushEnemies();
}
