#include "game/effects/hurt_animation.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace {
const auto reg = engine::registerType<HurtAnimation>("HurtAnimation")
                     .field("flashColor", &HurtAnimation::flashColor)
                     .field("speed", &HurtAnimation::speed);
}  // namespace

void HurtAnimation::onFirstTick() {
  engine::SceneObject* sprite = object().findChild("Sprite");
  spriteRenderer = engine::ComponentRef<engine::SpriteRenderer>(sprite ? sprite->getComponent<engine::SpriteRenderer>()
                                                                       : nullptr);
  if (engine::SpriteRenderer* r = spriteRenderer.get()) normalColor = r->color();
}

void HurtAnimation::setFlashing(bool isFlashing, engine::Color color) {
  flashing = isFlashing;
  flashColor = color;
  // Most units are not flashing most of the time: the tick rests until a hit starts one.
  setTickResting(!flashing);
}

void HurtAnimation::onTick() {
  if (!flashing) {
    setTickResting(true);  // setFlashing wakes it
    return;
  }
  const float step = world().deltaTime() * speed;
  if (reverse) {
    colorPoint = engine::clampf(colorPoint - step, 0, 1);
    if (engine::SpriteRenderer* r = spriteRenderer.get()) r->setColor(engine::blend(normalColor, flashColor, colorPoint));
    if (colorPoint <= 0) {
      flashing = false;
      reverse = false;
      setTickResting(true);
    }
  } else {
    colorPoint = engine::clampf(colorPoint + step, 0, 1);
    if (engine::SpriteRenderer* r = spriteRenderer.get()) r->setColor(engine::blend(normalColor, flashColor, colorPoint));
    // The clamp caps the point at exactly 1, so the peak is always reached.
    if (colorPoint == 1) reverse = true;
  }
}
