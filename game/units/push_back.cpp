/*
 * Slides an enemy from startPos to destination over several ticks, and rests the tick whenever no
 * push is under way.
 */
#include "game/units/push_back.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<PushBack>("PushBack").field("speed", &PushBack::speed);
}  // namespace

void PushBack::ApplyPush(float minDistance, float maxDistance) {
  startPos = transform().position();
  destination = startPos + engine::Vec3{0, 0, world().random().range(minDistance, maxDistance)};
  push = true;
  setTickResting(false);  // rested since the last push ended (or since its first tick)
}

void PushBack::onTick() {
  if (!push) {
    setTickResting(true);  // ApplyPush wakes it
    return;
  }
  duration = engine::clampf(duration - world().deltaTime() * speed, 0, 1);
  const float t = engine::clampf(duration, 0, 1);
  // The weight t falls toward 0: at 0.5 the enemy is halfway, at 0 it stands on destination.
  transform().setPosition(destination + (startPos - destination) * t);
  // The clamp yields exactly 0 at the end, so equality suffices.
  if (duration == 0) {
    push = false;
    setTickResting(true);
  }
}
