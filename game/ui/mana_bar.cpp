/*
 * Looks up its image and the controller's object once, then polls the mana every frame, so nothing
 * has to tell the bar about a change.
 */
#include "game/ui/mana_bar.h"

#include "game/battle/const.h"
#include "game/battle/level_main.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace {
const auto reg = engine::registerType<ManaBar>("ManaBar");
}  // namespace

void ManaBar::onFirstTick() {
  if (engine::SceneObject* bar = object().findChild("bar"))
    barImage = engine::ComponentRef<engine::Image>(bar->getComponent<engine::Image>());
  levelMain = engine::ObjectRef(world().findWithTag("LevelMain"));
}

void ManaBar::onTick() {
  engine::Image* bar = barImage.get();
  engine::SceneObject* holder = levelMain.get();
  const LevelMain* level = holder ? holder->getComponent<LevelMain>() : nullptr;
  if (!bar || !level) return;
  // Dividing as floats keeps the fraction: 25 of 100 gives 0.25, where whole-number division would
  // give 0.
  bar->setFillAmount(level->GetCurrentMana() / static_cast<float>(Const::Level::maxMana));
}
