#include "game/units/lightning_projectile.h"

#include <vector>

#include "game/units/unit_interfaces.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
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
  // A cast of length 0 reports everything the cube overlaps where it stands, which is exactly
  // what the overlap test reports, in the same (creation) order; the overlap test is the
  // cheaper of the two. An enemy the strike just killed is already off layer 8 and so not
  // reported.
  engine::PhysicsWorld& physics = world().physics();
  thread_local std::vector<engine::ColliderId> found;
  physics.overlapBox(struck.transform().position(), {half, half, half}, UnitLayers::kEnemyMask, found);
  // Who was there when the arc was cast, before any of the blows below can change anything.
  std::vector<engine::BoxCollider*> hits;
  hits.reserve(found.size());
  for (engine::ColliderId id : found)
    if (const engine::ColliderDesc* d = physics.get(id); d && d->user)
      hits.push_back(static_cast<engine::BoxCollider*>(d->user));
  int chained = 0;
  for (engine::BoxCollider* hit : hits) {
    if (chained >= Const::LightningWizard::chainCount) break;  // the rest would all be skipped
    engine::SceneObject& victim = hit->object();
    IHealth* health = victim.getComponent<IHealth>();
    if (!health) continue;
    if (&victim == &struck) continue;
    health->DealDamage(Const::LightningWizard::chainDamage, Const::Elements::lightning, true);
    engine::Log::write("Chained to: " + engine::fmtVec(victim.transform().position()));
    ++chained;
  }
}
