/*
 * Finds the level controller once, on the first tick, then each frame reads its mana and writes it
 * to the label over the fixed maximum from Const.
 */
#include "game/ui/tower_mana.h"

#include <string>

#include "game/battle/const.h"
#include "game/battle/level_main.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace {
const auto reg = engine::registerType<TowerMana>("TowerMana").field("maxManaText", &TowerMana::maxManaText);
}  // namespace

void TowerMana::onFirstTick() { levelMain = engine::ObjectRef(world().findWithTag("LevelMain")); }

void TowerMana::onTick() {
  engine::Label* text = maxManaText.get();
  engine::SceneObject* holder = levelMain.get();
  const LevelMain* level = holder ? holder->getComponent<LevelMain>() : nullptr;
  // Either reference may be empty, or the tagged object may carry no LevelMain; the label then
  // keeps its last text.
  if (!text || !level) return;
  // Mana moves in whole steps in play, so the general format shows "42", not "42.0".
  text->setText(engine::fmtFloat(level->GetCurrentMana()) + " / " + std::to_string(Const::Level::maxMana));
}
