/*
 * The wall ends in one of two ways, by age in onTick or by lost health in DealDamage, and both go
 * through Kill.
 */
#include "game/units/ice_wall.h"

#include <limits>

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"

namespace {
const auto reg = engine::registerType<IceWall>("IceWall");
}  // namespace

void IceWall::onFirstTick() {
  // The sweep is sized by the wall's own scale, not by its collider.
  const engine::Vec3 half = transform().localScale() * 0.5f;
  const auto hits = engine::boxCastAll(world(), transform().position(), half, {0, 0, 1},
                                       std::numeric_limits<float>::infinity(), engine::kDefaultQueryLayers);
  // The pairs are settled once: a collider that enters the lane after this tick is not exempted.
  if (engine::BoxCollider* own = getComponent<engine::BoxCollider>())
    for (const engine::Hit& hit : hits) engine::ignoreCollision(world(), *own, *hit.collider);
  timeCreated = world().time();
}

void IceWall::onTick() {
  if (world().time() - timeCreated >= Const::IceWizard::effectDuration) Kill();
}

void IceWall::DealDamage(float amount, Const::Elements, bool) {
  health -= amount;
  // Exactly zero counts as gone: a hit of 10 on 10 health ends the wall.
  if (health <= 0) Kill();
}

void IceWall::Kill() { object().destroy(); }
