#include "game/units/lightning_projectile.h"

#include <string_view>
#include <vector>

#include "game/units/hit_lookup.h"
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

namespace {
// One log line from a fixed text and a position, built in a buffer kept between lines: a
// strike writes four of them.
void logAt(std::string_view text, engine::Vec3 position) {
  thread_local engine::LogLine line;
  engine::Log::write(line.clear().text(text).vec(position).view());
}
}  // namespace

void LightningProjectile::onContact(engine::BoxCollider& other) {
  if (object().isDestroyed()) return;  // already spent this frame
  engine::SceneObject& struck = other.object();
  if (struck.layer() != UnitLayers::kEnemy) return;
  // Removed at the end of the frame; the strike and the chain still run now.
  object().destroy();
  logAt("Hit object at: ", struck.transform().position());
  if (IHealth* health = hitInterface<IHealth>(struck)) health->DealDamage(damage, Const::Elements::lightning, true);
  Chain(struck);
}

void LightningProjectile::Chain(engine::SceneObject& struck) {
  const float half = Const::LightningWizard::chainRange * 0.5f;
  // A cast of length 0 reports everything the cube overlaps where it stands, which is exactly
  // what the overlap test reports, in the same (creation) order; the overlap test is the
  // cheaper of the two. An enemy the strike just killed is already off layer 8 and so not
  // reported.
  engine::PhysicsWorld& physics = world().physics();
  const engine::Vec3 centre = struck.transform().position();
  const engine::Vec3 extents{half, half, half};
  // Who is struck is settled from what was there when the arc was cast, before any of the
  // blows below can change anything: the first few reported with health, the struck enemy
  // left out. (Neither test has side effects, and a blow adds no component to anyone, so
  // asking them all first picks the very victims that asking between the blows would.)
  struct Victim {
    engine::SceneObject* object;
    IHealth* health;
  };
  Victim victims[Const::LightningWizard::chainCount];
  int chained = 0;
  auto pick = [&](const std::vector<engine::ColliderId>& found) {
    chained = 0;
    for (engine::ColliderId id : found) {
      if (chained >= Const::LightningWizard::chainCount) break;  // the rest would all be skipped
      const engine::ColliderDesc* d = physics.get(id);
      if (!d || !d->user) continue;
      engine::SceneObject& victim = static_cast<engine::BoxCollider*>(d->user)->object();
      if (&victim == &struck) continue;
      if (IHealth* health = hitInterface<IHealth>(victim)) victims[chained++] = {&victim, health};
    }
  };
  // The victims come from the front of the answer, and nearly always from its first few: the
  // struck enemy aside, every enemy there has health. So only the oldest few are asked for,
  // one more than the arc takes (the struck enemy may be among them), and the whole answer
  // only when those few did not make up the arc and there may be more behind them.
  constexpr std::size_t kAsked = Const::LightningWizard::chainCount + 1;
  thread_local std::vector<engine::ColliderId> found;
  physics.overlapBoxOldest(centre, extents, UnitLayers::kEnemyMask, kAsked, found);
  pick(found);
  if (chained < Const::LightningWizard::chainCount && found.size() == kAsked) {
    physics.overlapBox(centre, extents, UnitLayers::kEnemyMask, found);
    pick(found);
  }
  for (int i = 0; i < chained; ++i) {
    victims[i].health->DealDamage(Const::LightningWizard::chainDamage, Const::Elements::lightning, true);
    logAt("Chained to: ", victims[i].object->transform().position());
  }
}
