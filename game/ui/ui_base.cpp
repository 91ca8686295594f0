/*
 * Makes the shared screen fields settable from scene data and enters two scene changes in the
 * button-action table, where a button finds them by string.
 */
#include "game/ui/ui_base.h"

#include "game/player/user_data.h"
#include "game/ui/button_action.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace {
// Nothing reads reg: initialising it is what runs the registration, at program start. The two
// bools below work the same way.
const auto reg = engine::registerType<UIbase>("UIbase", engine::kAbstract)
                     .field("optionsMenuUI", &UIbase::optionsMenuUI)
                     .field("mainMenuUI", &UIbase::mainMenuUI)
                     .field("openMenu", &UIbase::openMenu)
                     .field("closeMenu", &UIbase::closeMenu)
                     .field("menuTap", &UIbase::menuTap);
// Buttons of any screen built on UIbase can bind these two.
const bool quit = ButtonActions::addMethod("UIbase.QuitToMenu", &UIbase::QuitToMenu);
const bool restart = ButtonActions::addMethod("UIbase.RestartGame", &UIbase::RestartGame);
}  // namespace

void UIbase::QuitToMenu() {
  // The time scale belongs to the world, not to this screen, so a stopped level has to be set
  // running again here.
  world().setTimeScale(1);
  world().requestScene("Menu");
  UserData::SaveUserData();
}

void UIbase::RestartGame() { world().requestScene(world().activeSceneName()); }

void UIbase::PlaySound(const engine::AudioClip* sound) {
  if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(sound);
}
