#include "game/ui/menu_singleton.h"

#include "game/player/level_unlocker.h"
#include "game/player/menu_ui_values.h"
#include "game/player/user_data.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<MenuSingleton>("MenuSingleton").field("UIRefresh", &MenuSingleton::UIRefresh);

// A singleton whose object is already going counts as none.
bool live(const MenuSingleton* s) { return s && !s->object().isDestroyed(); }
}  // namespace

engine::ComponentRef<MenuSingleton> MenuSingleton::instance;

void MenuSingleton::onLoad() {
  if (live(instance.get()) && instance.get() != this) {
    object().destroy();
    return;
  }
  object().keepOnSceneLoad();
  instance = this;
}

void MenuSingleton::onFirstTick() {
  // A removed copy still reaches its first tick before the end of the frame; it must not
  // read the file again.
  if (instance.get() != this || object().isDestroyed()) return;
  UserData::LoadUserData();
  if (engine::SceneObject* refresh = UIRefresh.get())
    if (auto* values = refresh->getComponent<MenuUIValues>()) values->RefreshUI();
  if (engine::SceneObject* panel = world().findWithTag("LevelSelectUI"))
    if (auto* unlocker = panel->getComponent<LevelUnlocker>()) unlocker->Slider();
}
