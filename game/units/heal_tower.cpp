#include "game/units/heal_tower.h"

#include "game/units/own_axes.h"
#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/queries.h"

namespace {
const auto reg = engine::registerType<HealTower>("HealTower").base("Tower");
// Any look past the range will do for a ray that never moves: it only has to clear the
// rounding slack of the remembered stretch.
constexpr float kLookAhead = 0.5f;
}  // namespace

void HealTower::onFirstTick() {
  takeStats<Const::HealWizard>(Const::Elements::normal, Const::Units::heal);
  PushEnemies();
}

void HealTower::LookForTarget() {
  const engine::Vec3 origin = transform().position();
  const engine::Vec3 forward = ownDirection(transform(), {0, 0, 1});
  engine::PhysicsWorld& p = world().physics();
  // The healer stands still: while no defender comes or goes, a clear lane stays clear.
  if (engine::raycastFinds(p, clearAhead, origin, forward, range, UnitLayers::kDefenderMask, kLookAhead)) {
    target = true;
    return;
  }
  target = engine::raycastFinds(p, clearBehind, origin, -forward, range, UnitLayers::kDefenderMask, kLookAhead);
}

void HealTower::Defend() {
  // A cast of length 0 reports everything the box overlaps where it stands: the lane from
  // `range` behind the healer to `range` ahead of it.
  const auto hits =
      engine::boxCastAll(world(), transform().position(), {0.5f, 0.5f, range}, {0, 0, 1}, 0, UnitLayers::kDefenderMask);
  for (const engine::Hit& hit : hits) {
    engine::SceneObject& healed = hit.object();
    IHealth* health = healed.getComponent<IHealth>();
    if (!health) continue;
    health->DealDamage(attackDamage, element, false);
    engine::Log::write("healed tower at: " + engine::fmtVec(healed.transform().position()));
  }
}
