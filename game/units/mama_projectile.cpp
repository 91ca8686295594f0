#include "game/units/mama_projectile.h"

#include "game/units/unit_interfaces.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"

namespace {
const auto reg = engine::registerType<MamaProjectile>("MamaProjectile").base("Projectile");
}  // namespace

void MamaProjectile::setUp() {
  speed = Const::MamaBoss::projectileSpeed;
  damage = Const::MamaBoss::projectileDamage;
  direction = {0, 0, -1};  // the element stays normal
}

void MamaProjectile::onContact(engine::BoxCollider& other) {
  if (object().isDestroyed()) return;  // already spent this frame
  IHealth* health = other.object().getComponent<IHealth>();
  // The Summoner is spared: the boss aims at the wizards, and a shot that reaches the
  // player's edge flies on.
  if (!health || other.object().compareTag("Player")) return;
  health->DealDamage(damage, element, true);
  object().destroy();
}
