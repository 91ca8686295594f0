/*
 * Each frame advances a wrapped offset and hands it to the image, if there is one, as its texture
 * window.
 */
#include "game/effects/background_helper.h"

#include "platform/assets/registry.h"
#include "platform/core/world.h"
#include "platform/ui/raw_image.h"

namespace {
const auto reg = engine::registerType<BackgroundHelper>("BackgroundHelper").field("speed", &BackgroundHelper::speed);
}  // namespace

void BackgroundHelper::onFirstTick() {
  image = engine::ComponentRef<engine::RawImage>(getComponent<engine::RawImage>());
}

void BackgroundHelper::onTick() {
  pos += speed;
  // Subtracting 1 keeps the overshoot: 0.95 + 0.1 goes on at 0.05.
  if (pos > 1) pos -= 1;
  if (engine::RawImage* raw = image.get()) raw->setUvRect({pos, 0, 1, 1});
}
