/*
 * Sets the fire wizard up on its first tick; the shot itself comes from template data through the
 * registered projectile field.
 */
#include "game/units/fire_tower.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<FireTower>("FireTower").base("Tower").field("projectile", &FireTower::projectile);
}  // namespace

void FireTower::onFirstTick() {
  takeStats<Const::FireWizard>(Const::Elements::fire, Const::Units::fire);
  findAnimator();
  PushEnemies();
  death = sourceNamed("Wizard Death Sound");
  attack = sourceNamed("Fire Projectile");
}
