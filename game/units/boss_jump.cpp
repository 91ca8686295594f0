#include "game/units/boss_jump.h"

#include <algorithm>
#include <string>

#include "game/battle/const.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<BossJump>("BossJump");

// Markers are authored by hand and the boss arrives on them by interpolation, so "the same
// place" has to allow for rounding.
bool samePlace(engine::Vec3 a, engine::Vec3 b) { return (a - b).sqrLength() < 1e-10f; }
}  // namespace

void BossJump::onFirstTick() {
  if (engine::SceneObject* markers = world().findWithTag("BossJump"))
    for (engine::SceneObject* marker : markers->children()) locations.push_back(marker->transform().position());
  current = transform().position();
}

void BossJump::RandomJump() {
  current = transform().position();
  target = current;
  const bool somewhereElse =
      std::any_of(locations.begin(), locations.end(), [&](engine::Vec3 l) { return !samePlace(l, current); });
  if (!somewhereElse) return;
  // A draw over the stored entries, so a marker listed twice is twice as likely.
  while (samePlace(target, current))
    target = locations[static_cast<std::size_t>(world().random().range(0, static_cast<int>(locations.size())))];
  engine::Log::write("Jumping from: " + engine::fmtVec(current) + " To: " + engine::fmtVec(target));
  counter = Const::MamaBoss::jumpTime;
}

void BossJump::onTick() {
  if (counter <= 0) return;
  counter = engine::clampf(counter - world().deltaTime(), 0, Const::MamaBoss::jumpTime);
  const float s = engine::clamp01(counter / Const::MamaBoss::jumpTime);
  transform().setPosition(target + (current - target) * s);
}
