#include "game/units/lightning_projectile.h"

#include "game/units/unit_interfaces.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"

namespace {
const auto reg = engine::registerType<LightningProjectile>("LightningProjectile").base("Projectile");
}  // namespace

void LightningProjectile::setUp() {
  speed = Const::LightningWizard::projectileSpeed;
  damage = Const::LightningWizard::attackDamage;
  element = Const::Elements::lightning;
}

void LightningProjectile::onContact(engine::BoxCollider& other) {
  if (object().isDestroyed()) return;  // already spent this frame
  engine::SceneObject& struck = other.object();
  if (struck.layer() != UnitLayers::kEnemy) return;
  // Removed at the end of the frame; the strike and the chain still run now.
  object().destroy();
  engine::Log::write("Hit object at: " + engine::fmtVec(struck.transform().position()));
  if (IHealth* health = struck.getComponent<IHealth>()) health->DealDamage(damage, Const::Elements::lightning, true);
  Chain(struck);
}

void LightningProjectile::Chain(engine::SceneObject& struck) {
  const float half = Const::LightningWizard::chainRange * 0.5f;
  // A cast of length 0 reports everything the cube overlaps where it stands. An enemy the
  // strike just killed is already off layer 8 and so not reported.
  const auto hits = engine::boxCastAll(world(), struck.transform().position(), {half, half, half}, {0, 0, 1}, 0,
                                       UnitLayers::kEnemyMask);
  int chained = 0;
  for (const engine::Hit& hit : hits) {
    if (chained >= Const::LightningWizard::chainCount) continue;
    engine::SceneObject& victim = hit.object();
    IHealth* health = victim.getComponent<IHealth>();
    if (!health) continue;
    if (&victim == &struck) continue;
    health->DealDamage(Const::LightningWizard::chainDamage, Const::Elements::lightning, true);
    engine::Log::write("Chained to: " + engine::fmtVec(victim.transform().position()));
    ++chained;
  }
}
