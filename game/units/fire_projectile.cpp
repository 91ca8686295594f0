/*
 * Gives the fire shot its numbers and replaces the base contact with one that hits, burns and then
 * spends the shot.
 */
#include "game/units/fire_projectile.h"

#include "game/units/hit_lookup.h"
#include "game/units/unit_interfaces.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"

namespace {
const auto reg = engine::registerType<FireProjectile>("FireProjectile").base("Projectile");
}  // namespace

void FireProjectile::setUp() {
  speed = Const::FireWizard::projectileSpeed;
  damage = Const::FireWizard::attackDamage;
  element = Const::Elements::fire;
}

void FireProjectile::onContact(engine::BoxCollider& other) {
  // A destroyed shot can still be handed another contact in the same frame; this test keeps one
  // shot from hurting two enemies.
  if (object().isDestroyed()) return;  // already spent this frame
  engine::SceneObject& touched = other.object();
  if (touched.layer() != UnitLayers::kEnemy) return;
  if (IHealth* health = hitInterface<IHealth>(touched)) health->DealDamage(damage, Const::Elements::fire, true);
  // Looked up apart from the health, so an enemy with only one of the two interfaces still gets
  // that part.
  if (IBurn* burn = hitInterface<IBurn>(touched))
    burn->ApplyBurn(Const::FireWizard::effectDuration, Const::FireWizard::effectDamage,
                    Const::FireWizard::effectRateSeconds);
  // Gone even when the enemy had neither: an enemy-layer contact always spends the shot.
  object().destroy();
}
