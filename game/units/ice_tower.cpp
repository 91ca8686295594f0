/*
 * First-tick setup for a tower whose Defend passes the `projectile` registered here as template
 * data to the base's Shoot.
 */
#include "game/units/ice_tower.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<IceTower>("IceTower").base("Tower").field("projectile", &IceTower::projectile);
}  // namespace

void IceTower::onFirstTick() {
  takeStats<Const::IceWizard>(Const::Elements::ice, Const::Units::ice);
  findAnimator();
  PushEnemies();
  death = sourceNamed("Wizard Death Sound");
  attack = sourceNamed("Ice Projectile");
}
