/*
 * Raises, ages and shrinks a text each tick until its lifetime is used up, then has the world
 * destroy the whole object.
 */
#include "game/effects/text_effect.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace {
const auto reg = engine::registerType<TextEffect>("TextEffect")
                     .field("lifetime", &TextEffect::lifetime)
                     .field("speed", &TextEffect::speed);
}  // namespace

void TextEffect::onFirstTick() {
  engine::SceneObject* first = object().child(0);
  engine::SceneObject* inner = first ? first->child(0) : nullptr;
  // With no label found, the text still rises and expires; only the shrinking is skipped.
  text = engine::ComponentRef<engine::Label>(inner ? inner->getComponent<engine::Label>() : nullptr);
}

void TextEffect::onTick() {
  const float dt = world().deltaTime();
  lifetime -= dt * speed;
  // Removed at the end of the frame; it still moves and shrinks in this one.
  if (lifetime <= 0) world().destroy(&object());
  transform().translateLocal({0, speed * dt, 0});
  // Stops at 0, so a tiny font cannot go negative.
  if (engine::Label* label = text.get()) label->setFontSize(std::max(label->fontSize() - dt * speed, 0.0f));
}
