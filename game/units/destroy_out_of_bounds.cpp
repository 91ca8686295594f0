#include "game/units/destroy_out_of_bounds.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"

namespace {
const auto reg =
    engine::registerType<DestroyOutOfBounds>("DestroyOutOfBounds").field("topBound", &DestroyOutOfBounds::topBound);
}  // namespace

void DestroyOutOfBounds::onTick() {
  if (transform().position().z > topBound) object().destroy();
}
