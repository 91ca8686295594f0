#include "game/units/heal_tower.h"

#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/queries.h"

namespace {
const auto reg = engine::registerType<HealTower>("HealTower").base("Tower");
}  // namespace

void HealTower::onFirstTick() {
  takeStats<Const::HealWizard>(Const::Elements::normal, Const::Units::heal);
  PushEnemies();
}

void HealTower::LookForTarget() {
  const engine::Vec3 origin = transform().position();
  const engine::Vec3 forward = transform().forward();
  if (engine::raycastFinds(world(), sighted, origin, forward, range, UnitLayers::kDefenderMask)) {
    target = true;
    return;
  }
  target = engine::raycastFinds(world(), sightedBehind, origin, -forward, range, UnitLayers::kDefenderMask);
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
