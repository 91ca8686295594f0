/*
 * Blends the image's colour between high and low by a factor that runs from 0 to 1 and back, each
 * way taking about 1 / speed seconds.
 */
#include "game/effects/blinking.h"

#include "platform/assets/registry.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace {
const auto reg = engine::registerType<Blinking>("Blinking")
                     .field("high", &Blinking::high)
                     .field("low", &Blinking::low)
                     .field("speed", &Blinking::speed);
}  // namespace

void Blinking::onFirstTick() { spriteRenderer = engine::ComponentRef<engine::Image>(getComponent<engine::Image>()); }

void Blinking::onTick() {
  const float step = world().deltaTime() * speed;
  if (reverse) {
    // Clamping drops the overshoot: 0.05 - 0.1 gives 0, so the blend factor stays within 0..1.
    colorPoint = engine::clampf(colorPoint - step, 0, 1);
    if (engine::Image* image = spriteRenderer.get()) image->setColor(engine::blend(high, low, colorPoint));
    if (colorPoint <= 0) reverse = false;
  } else {
    colorPoint = engine::clampf(colorPoint + step, 0, 1);
    if (engine::Image* image = spriteRenderer.get()) image->setColor(engine::blend(high, low, colorPoint));
    // Tested after drawing, so the end colour shows before the factor turns back.
    if (colorPoint >= 1) reverse = true;
  }
}
