/*
 * Gives the arcane shot its speed, damage and element from the wizard's table in Const; the rest
 * comes from Projectile.
 */
#include "game/units/arcane_projectile.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<ArcaneProjectile>("ArcaneProjectile").base("Projectile");
}  // namespace

void ArcaneProjectile::setUp() {
  speed = Const::ArcaneWizard::projectileSpeed;
  damage = Const::ArcaneWizard::attackDamage;
  element = Const::Elements::arcane;
}
