// The button sound components on small scenes: which buttons each one binds, what they play,
// and the menu's "lapset" lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/button_sounds.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

// These tests load small JSON scenes, or the real menu, and step a frame so the sound components
// can bind to their buttons. They then click buttons or show panels and look at listener counts,
// log lines and whether an AudioSource is playing. What is active at the first step matters: it
// decides which buttons get bound, and for some components when the tap can be found.
class ButtonSoundsTest : public MenuTest {
 protected:
  // Finds by object name, inactive objects included, which is how the tests reach "Hidden".
  engine::Button* button(const char* name) { return tw().component<engine::Button>(name); }
  engine::AudioSource* source(const char* name) { return tw().component<engine::AudioSource>(name); }
};

// Each object is one case: Canvas is tagged itself, Scroll sits two levels down, NoButton has a
// tag without a Button, Hidden is inactive and Plain has no tag. Generator comes last to show that
// the skipped ones do not end the search. The bound buttons carry four different tags between
// them.
const char* const kMenuButtons = R"({"name": "MenuButtons", "objects": [
  {"name": "Tap", "id": "tap", "components": [
    {"type": "AudioSource", "clip": {"clip": "OmbrelAssets/Sounds/UI/tap"}}]},
  {"name": "Canvas", "tag": "MenuButtonSFX", "components": [
    {"type": "Button"}, {"type": "MenuButtonSound", "menuTap": {"component": "tap", "type": "AudioSource"}}],
   "children": [
    {"name": "Play", "tag": "MenuButtonSFX", "components": [{"type": "Button"}]},
    {"name": "Dungeon", "tag": "Dungeons", "components": [{"type": "Button"}], "children": [
      {"name": "Scroll", "tag": "PurchaseTeleport", "components": [{"type": "Button"}]}]},
    {"name": "NoButton", "tag": "PurchaseManagen"},
    {"name": "Hidden", "tag": "MenuButtonSFX", "active": false, "components": [{"type": "Button"}]},
    {"name": "Plain", "components": [{"type": "Button"}]},
    {"name": "Generator", "tag": "PurchaseManagen", "components": [{"type": "Button"}]}]}]})";

TEST_F(ButtonSoundsTest, MenuButtonSoundBindsTheTaggedActiveButtonsDepthFirst) {
  tw().loadSceneJson(kMenuButtons);
  tw().step();
  // A parent comes before its children, and Scroll before Dungeon's later siblings. The whole log
  // is compared, so a line for NoButton, Hidden or Plain would fail here too.
  EXPECT_EQ(tw().lines(), (std::vector<std::string>{"lapset Canvas (Transform)", "lapset Play (Transform)",
                                                    "lapset Dungeon (Transform)", "lapset Scroll (Transform)",
                                                    "lapset Generator (Transform)"}));
  EXPECT_EQ(button("Hidden")->listenerCount(), 0u);
  EXPECT_EQ(button("Plain")->listenerCount(), 0u);
  // Plain is clicked before Scroll, because once Scroll has started the tap its silence could no
  // longer be seen.
  button("Plain")->click();
  EXPECT_FALSE(source("Tap")->isPlaying());
  button("Scroll")->click();
  EXPECT_TRUE(source("Tap")->isPlaying());
}

TEST_F(ButtonSoundsTest, TheMenuSceneBindsItsMenuButtons) {
  openMenu();
  std::vector<std::string> lapset;
  // The search from position 0 keeps only lines that begin with "lapset ", so other lines the menu
  // logs do not matter.
  for (const std::string& l : tw().lines())
    if (l.rfind("lapset ", 0) == 0) lapset.push_back(l);
  // The order is checked as well as the names, so moving or tagging a button in the menu scene can
  // change this list.
  EXPECT_EQ(lapset, (std::vector<std::string>{"lapset PurchaseTeleport (Transform)", "lapset PurchaseManagen (Transform)",
                                              "lapset PlayButton (Transform)", "lapset ShopButton (Transform)",
                                              "lapset GalleryButton (Transform)", "lapset OptionsButton (Transform)",
                                              "lapset QuitButton (Transform)"}));
}

// Shared by two tests that switch the inactive tap on at different moments. Inner is a tagged
// button inside a tagged button, and Bare has the tag but no Button to bind.
const char* const kWizardButtons = R"({"name": "WizardButtons", "objects": [
  {"name": "Wizard selection tap", "active": false, "components": [
    {"type": "AudioSource", "clip": {"clip": "OmbrelAssets/Sounds/UI/tap"}}]},
  {"name": "WizardSelectUI", "components": [{"type": "ButtonSound"}], "children": [
    {"name": "Arcane", "tag": "WizardSelectButton", "components": [{"type": "Button"}], "children": [
      {"name": "Inner", "tag": "WizardSelectButton", "components": [{"type": "Button"}]}]},
    {"name": "Fire", "tag": "WizardSelectButton", "components": [{"type": "Button"}]},
    {"name": "Bare", "tag": "WizardSelectButton"},
    {"name": "Other", "components": [{"type": "Button"}]}]},
  {"name": "PauseButton", "components": [{"type": "Button"}, {"type": "TopUIButtonSounds"}]}]})";

TEST_F(ButtonSoundsTest, ButtonSoundBindsDirectWizardChildrenAndFindsTheTapAtEachClick) {
  tw().loadSceneJson(kWizardButtons);
  tw().step();
  // Exactly one listener, so binding the same button twice would fail as well.
  EXPECT_EQ(button("Arcane")->listenerCount(), 1u);
  EXPECT_EQ(button("Fire")->listenerCount(), 1u);
  EXPECT_EQ(button("Inner")->listenerCount(), 0u) << "direct children only";
  EXPECT_EQ(button("Other")->listenerCount(), 0u);
  button("Fire")->click();  // no tap object on screen yet: silent, nothing else
  engine::SceneObject* tap = tw().findAny("Wizard selection tap");
  tap->setActive(true);
  // Still silent: the earlier click left nothing waiting, and switching the object on does not
  // play it.
  EXPECT_FALSE(source("Wizard selection tap")->isPlaying());
  button("Fire")->click();
  EXPECT_TRUE(source("Wizard selection tap")->isPlaying()) << "found at the click, not at the first tick";
}

TEST_F(ButtonSoundsTest, TopUIButtonSoundsTapsWithTheWizardSelectionTap) {
  tw().loadSceneJson(kWizardButtons);
  // Switched on before the first step, unlike in the test above, because menuTap is expected to
  // hold the source once that step is over.
  tw().findAny("Wizard selection tap")->setActive(true);
  tw().step();
  auto* top = tw().component<TopUIButtonSounds>("PauseButton");
  EXPECT_EQ(top->menuTap.get(), source("Wizard selection tap"));
  button("PauseButton")->click();
  EXPECT_TRUE(source("Wizard selection tap")->isPlaying());
}

TEST_F(ButtonSoundsTest, OpenMenuButtonSoundsPlaysOnlyAtThePanelsFirstShowing) {
  tw().loadSceneJson(R"({"name": "Panel", "objects": [
    {"name": "Panel", "active": false, "components": [
      {"type": "AudioSource"},
      {"type": "OpenMenuButtonSounds", "click": {"clip": "OmbrelAssets/Sounds/UI/tap"}}]}]})");
  // Three frames with the panel hidden show that loading the scene alone makes no sound.
  tw().step(3);
  engine::SceneObject* panel = tw().findAny("Panel");
  EXPECT_FALSE(source("Panel")->isPlaying());
  panel->setActive(true);
  tw().step();
  EXPECT_TRUE(source("Panel")->isPlaying());
  tw().seconds(0.5f);
  // Hidden and shown again with no frame between, then given one step: a sound tied to each
  // activation would be playing at the check below.
  panel->setActive(false);
  panel->setActive(true);
  tw().step();
  EXPECT_FALSE(source("Panel")->isPlaying());
}

}  // namespace
}  // namespace menu_test
