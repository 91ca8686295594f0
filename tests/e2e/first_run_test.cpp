// A new player's first run of the app, on the real scenes: no save file; the app starts in
// the menu; the level select opens level 1 (the only level it offers); the tutorial is
// played to its end and the level to a victory (tools/scripts/menu_to_victory.txt, the same
// walk the binary takes); back in the menu the banked gems buy a teleport scroll in the shop;
// and level 2 is open: the slider reaches it, the save file holds the progress, and it loads.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

constexpr int kStartGems = 500;  // what a first start holds
constexpr int kStartScrolls = 5;
constexpr int kScrollPrice = 100;

class FirstRun : public e2e::GameRun {
 protected:
  engine::Slider* levelSlider() {
    engine::SceneObject* o = tw().findTag("LevelSelectSlider");
    return o ? o->getComponent<engine::Slider>() : nullptr;
  }
};

TEST_F(FirstRun, TutorialVictoryShopAndLevelTwoOpen) {
  ASSERT_FALSE(std::filesystem::exists(saveFile()));
  tw().loadScene(tw()->sceneNameAt(0));  // the app starts at build index 0
  tw().step(3);
  ASSERT_EQ(tw()->activeSceneName(), "Menu");
  EXPECT_TRUE(tw().logged("No save file in location: " + saveFile().string()));
  EXPECT_EQ(UserData::getGems(), kStartGems);
  ASSERT_NE(levelSlider(), nullptr);
  EXPECT_EQ(levelSlider()->maxValue(), 0) << "a new player can pick level 1 only";

  ASSERT_EQ(playFile(e2e::scriptsDir() + "/menu_to_victory.txt"), "");
  EXPECT_TRUE(tw().logged("Selected Level is1"));
  for (int phase = 1; phase <= 16; ++phase)
    EXPECT_EQ(tw().count("Running phase " + std::to_string(phase) + " of tutorial"), 1u) << phase;
  EXPECT_EQ(tw().count("You Won!"), 1u);
  EXPECT_FALSE(tw().logged("You Lost!"));
  EXPECT_EQ(tw().count("Dungeon 1 level progress set to 1 (level 2 accessible)"), 1u);

  // Home, with the level's gems banked (the tutorial's gem at least) and the progress saved.
  ASSERT_EQ(tw()->activeSceneName(), "Menu");
  const int banked = UserData::getGems();
  EXPECT_GT(banked, kStartGems);
  EXPECT_EQ(UserData::getDungeon1Progress(), 1);
  EXPECT_FALSE(UserData::IsUsableFire()) << "level 1 unlocks no wizard";
  auto saved = e2e::readSaveFile(saveFile());
  ASSERT_TRUE(saved) << "a 233-byte save file";
  EXPECT_EQ(saved->progress, 1);
  EXPECT_EQ(saved->gems, banked);
  EXPECT_EQ(labelText("CurrentGemsText"), std::to_string(banked));
  ASSERT_NE(levelSlider(), nullptr);
  EXPECT_EQ(levelSlider()->maxValue(), 1) << "levels 1 and 2 on the slider";

  // The shop: one teleport scroll for 100 of the banked gems, written to the file at once.
  const int scrolls = UserData::getTeleports();
  EXPECT_EQ(scrolls, kStartScrolls) << "the tutorial's teleport takes no scroll";
  ASSERT_TRUE(tw().click("ShopButton"));
  tw().step(2);
  ASSERT_TRUE(tw().click("PurchaseShopTeleport"));
  tw().step();
  EXPECT_EQ(UserData::getGems(), banked - kScrollPrice);
  EXPECT_EQ(UserData::getTeleports(), scrolls + 1);
  EXPECT_EQ(labelText("ShopGemsText"), std::to_string(banked - kScrollPrice));
  EXPECT_EQ(labelText("TeleportationText"), std::to_string(scrolls + 1) + " / 10");
  saved = e2e::readSaveFile(saveFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gems, banked - kScrollPrice);
  EXPECT_EQ(saved->teleports, scrolls + 1);
  EXPECT_EQ(saved->progress, 1);

  // Level 2 is open: the slider takes its stop and the play button loads build index 2.
  ASSERT_TRUE(tw().click("CloseShopButton"));
  tw().step(2);
  ASSERT_TRUE(tw().click("PlayButton"));
  tw().step(2);
  levelSlider()->setValue(1);
  EXPECT_EQ(levelSlider()->value(), 1);
  ASSERT_EQ(play("click LevelPlayButton\nuntil \"First Enemy: \" 30\n"), "");
  EXPECT_TRUE(tw().logged("Selected Level is2"));
  EXPECT_EQ(tw()->activeSceneBuildIndex(), 2);
}

}  // namespace
