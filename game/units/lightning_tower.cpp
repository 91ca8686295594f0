/*
 * Gives the tower its stats, animator and sounds at the first tick; the `projectile` registered
 * here is what Defend later hands to Shoot.
 */
#include "game/units/lightning_tower.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<LightningTower>("LightningTower")
                     .base("Tower")
                     .field("projectile", &LightningTower::projectile);
}  // namespace

void LightningTower::onFirstTick() {
  takeStats<Const::LightningWizard>(Const::Elements::lightning, Const::Units::lightning);
  findAnimator();
  PushEnemies();
  death = sourceNamed("Wizard Death Sound");
  attack = sourceNamed("Lightning Projectile");
}
