#include "game/units/destroy_out_of_bounds.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"

namespace {
const auto reg =
    engine::registerType<DestroyOutOfBounds>("DestroyOutOfBounds").field("topBound", &DestroyOutOfBounds::topBound);
}  // namespace

void DestroyOutOfBounds::onTick() {
  // Every shot asks every frame, and shots fly at the root of the scene, where the world z is
  // the local one: that way is a read and a comparison. The walk up a parent chain is left to
  // its own function, so that this one needs no frame of its own.
  const engine::Transform& t = transform();
  if (t.parent()) return checkUnderParent();
  if (t.localPosition().z > topBound) object().destroy();
}

void DestroyOutOfBounds::checkUnderParent() {
  if (transform().position().z > topBound) object().destroy();
}
