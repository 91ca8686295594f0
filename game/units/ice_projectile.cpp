#include "game/units/ice_projectile.h"

#include "game/units/hit_lookup.h"
#include "game/units/unit_interfaces.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

namespace {
const auto reg = engine::registerType<IceProjectile>("IceProjectile")
                     .base("Projectile")
                     .field("iceWallTemplate", &IceProjectile::iceWallTemplate);
}  // namespace

void IceProjectile::setUp() {
  speed = Const::IceWizard::projectileSpeed;
  damage = Const::IceWizard::attackDamage;
  element = Const::Elements::ice;
}

void IceProjectile::onContact(engine::BoxCollider& other) {
  if (object().isDestroyed()) return;  // already spent this frame
  engine::SceneObject& touched = other.object();
  if (touched.layer() != UnitLayers::kEnemy) return;
  // Damage first: an enemy this shot kills still gets its wall (it goes at the end of the
  // frame).
  if (IHealth* health = hitInterface<IHealth>(touched)) health->DealDamage(damage, Const::Elements::ice, true);
  if (IFreeze* freeze = hitInterface<IFreeze>(touched)) {
    // One wall per freeze: a second hit on a frozen enemy only restarts its clock.
    if (!freeze->isFrozen()) world().instantiate(iceWallTemplate, touched.transform().position(), engine::Quat{});
    freeze->ApplyFreeze(Const::IceWizard::effectDuration);
  }
  object().destroy();
}
