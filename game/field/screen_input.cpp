#include "game/field/screen_input.h"

#include "game/units/unit_layers.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"

namespace {
const auto reg = engine::registerType<ScreenInput>("ScreenInput");
}  // namespace

void ScreenInput::onFirstTick() { touchScreen = world().input().touchSupported(); }

engine::Vec3 ScreenInput::findPosClicked() {
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) return offBounds;
  engine::Input& input = world().input();
  engine::Vec2 screen;
  if (touchScreen) {
    // A mouse click on a touch-capable device has no touch to pick with.
    if (input.touchCount() == 0) return offBounds;
    screen = input.touchPosition(0);
  } else {
    screen = input.pointerPosition();
  }
  engine::Camera::Ray ray = camera->screenPointToRay(screen);
  auto hit = engine::raycast(world(), ray.origin, ray.direction, raycastDistance, UnitLayers::kFloorMask);
  // The engine has no debug lines to draw the pick with; the log line is what is left of it.
  if (hit) engine::Log::write("Did Hit");
  // A hit right at the ray's start is treated as no hit.
  if (hit && hit->distance != 0) return hit->point;
  return offBounds;
}
