/*
 * Switches the menu between its main page and the options, level-select, shop and gallery pages,
 * and handles quitting. The methods are registered as named button actions, so scene buttons reach
 * them through the registry. The first tick finds the tagged pages and hides three of them;
 * afterwards each open or close method swaps one pair of pages and plays the tap sound. No current
 * page is remembered, so each method relies on being called from the page it leaves.
 */
#include "game/ui/main_menu.h"

#include "game/ui/button_action.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace {

const auto reg = engine::registerType<MainMenu>("MainMenu").base("UIbase");

// The array exists for its initialisers, which register the actions during static initialisation;
// the stored values are not read.
const bool actions[] = {
    ButtonActions::addMethod("MainMenu.OpenOptionsMenu", &MainMenu::OpenOptionsMenu),
    ButtonActions::addMethod("MainMenu.CloseOptionsMenu", &MainMenu::CloseOptionsMenu),
    ButtonActions::addMethod("MainMenu.OpenLevelSelectMenu", &MainMenu::OpenLevelSelectMenu),
    ButtonActions::addMethod("MainMenu.CloseLevelSelectMenu", &MainMenu::CloseLevelSelectMenu),
    ButtonActions::addMethod("MainMenu.OpenShop", &MainMenu::OpenShop),
    ButtonActions::addMethod("MainMenu.CloseShop", &MainMenu::CloseShop),
    ButtonActions::addMethod("MainMenu.OpenGallery", &MainMenu::OpenGallery),
    ButtonActions::addMethod("MainMenu.CloseGallery", &MainMenu::CloseGallery),
    ButtonActions::addMethod("MainMenu.QuitGame", &MainMenu::QuitGame),
};

// A page missing from the scene simply does not move.
void setActive(const engine::ObjectRef& page, bool active) {
  if (engine::SceneObject* o = page.get()) o->setActive(active);
}

// Turns off only the Canvas component and leaves the object active, unlike setActive, which
// switches the object as a whole.
void showCanvas(const engine::ObjectRef& panel, bool shown) {
  if (engine::SceneObject* o = panel.get())
    if (auto* canvas = o->getComponent<engine::Canvas>()) canvas->setEnabled(shown);
}

}  // namespace

// The handles must be filled before the hiding calls below, because showCanvas ignores an empty
// one.
void MainMenu::onFirstTick() {
  menuUI = world().findWithTag("MainMenuUI");
  levelSelectUI = world().findWithTag("LevelSelectUI");
  shopUI = world().findWithTag("ShopCanvas");
  galleryUI = world().findWithTag("GalleryCanvas");
  showCanvas(levelSelectUI, false);
  showCanvas(shopUI, false);
  showCanvas(galleryUI, false);
}

// The options pair swaps whole objects through mainMenuUI, a different handle from the menuUI that
// the other pages hide.
void MainMenu::OpenOptionsMenu() {
  setActive(mainMenuUI, false);
  setActive(optionsMenuUI, true);
  playTap();
}

void MainMenu::CloseOptionsMenu() {
  setActive(optionsMenuUI, false);
  setActive(mainMenuUI, true);
  playTap();
}

// The two steps are independent: without a tagged menu object the level-select canvas is still
// shown.
void MainMenu::OpenLevelSelectMenu() {
  setActive(menuUI, false);
  showCanvas(levelSelectUI, true);
  playTap();
}

void MainMenu::CloseLevelSelectMenu() {
  showCanvas(levelSelectUI, false);
  setActive(menuUI, true);
  playTap();
}

void MainMenu::OpenShop() {
  setActive(menuUI, false);
  showCanvas(shopUI, true);
  playTap();
}

void MainMenu::CloseShop() {
  setActive(menuUI, true);
  showCanvas(shopUI, false);
  playTap();
}

void MainMenu::OpenGallery() {
  setActive(menuUI, false);
  showCanvas(galleryUI, true);
  playTap();
}

void MainMenu::CloseGallery() {
  setActive(menuUI, true);
  showCanvas(galleryUI, false);
  playTap();
}

void MainMenu::QuitGame() {
  engine::Log::write("QUIT!");
  world().requestQuit();
  playTap();
}

// From its beginning, even when the previous tap is still sounding.
void MainMenu::playTap() {
  if (engine::AudioSource* tap = menuTap.get()) tap->play();
}
