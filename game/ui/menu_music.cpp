/*
 * Counts the tagged objects on load to drop a duplicate, then polls the active scene's name each
 * frame to know when to end.
 */
#include "game/ui/menu_music.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<MenuMusic>("MenuMusic");
}  // namespace

void MenuMusic::onLoad() {
  if (world().findAllWithTag("AudioManager").size() > 1) object().destroy();
  object().keepOnSceneLoad();
}

void MenuMusic::onTick() {
  if (world().activeSceneName() == "lvl1") object().destroy();
}
