// A lost level on the real scenes: a returning player with three teleport scrolls opens
// level 2 from the menu, summons a wizard, moves it with a scroll, and leaves three lanes
// open, so the level is lost. The scroll stays spent, in memory and in the save file (which
// the defeat and the way home both write), and the gems gathered in the level are not banked.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/battle/level_main.h"
#include "game/player/user_data.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

class LostLevel : public e2e::GameRun {
 protected:
  std::uint64_t seed() const override { return 6; }
};

TEST_F(LostLevel, ScrollsStaySpentAndTheLevelsGemsAreLost) {
  e2e::SavedValues before;
  before.gems = 200;
  before.teleports = 3;
  before.manaGens = 2;
  before.progress = 1;  // level 1 won: level 2 is open
  startWithSaveFile(before);

  tw().loadScene("Menu");
  tw().step(3);
  ASSERT_TRUE(tw().logged("...Loaded user data"));
  ASSERT_EQ(UserData::getTeleports(), 3);
  ASSERT_TRUE(tw().click("PlayButton"));
  tw().step(2);
  engine::SceneObject* sliderObject = tw().findTag("LevelSelectSlider");
  ASSERT_NE(sliderObject, nullptr);
  sliderObject->getComponent<engine::Slider>()->setValue(1);
  ASSERT_EQ(play("click LevelPlayButton\n"
                 "until \"First Enemy: \" 30\n"
                 "frames 2\n"
                 "click StartLevelButton\n"
                 "until \"Preparation is over, get ready!\" 10\n"
                 // Wizards in the two left lanes; the outer one moved a row up with a scroll.
                 "click SelectArcane\n"
                 "tap -1.5 0 -4.5\n"
                 "click SelectArcane\n"
                 "tap -0.5 0 -4.5\n"
                 "frames 2\n"
                 "click TeleportationScrollButton\n"
                 "tap -1.5 0 -4.5\n"
                 "frames 2\n"
                 "tap -1.5 0 -3.5\n"
                 "frames 2\n"
                 // A third lane once the mana is back; the right lane stays open.
                 "seconds 10\n"
                 "click SelectArcane\n"
                 "tap 0.5 0 -4.5\n"),
            "");
  ASSERT_EQ(tw()->activeSceneBuildIndex(), 2);
  EXPECT_TRUE(tw().logged("Placed Arcane Wizard"));
  EXPECT_TRUE(tw().logged("Relocated tower: "));
  EXPECT_EQ(UserData::getTeleports(), 2) << "one scroll spent on the move";
  EXPECT_EQ(labelText("TeleportText"), "2 / 10");

  // The right lane is open: the enemies walk through it to the Summoner. Meanwhile the
  // player taps every gem the wizards' kills drop.
  auto pickedGems = [] {
    const auto events = testing_support::analyticsEvents();
    return std::count(events.begin(), events.end(), "PickedGem");
  };
  long gathered = 0;  // tapped up during the battle, before the end collects the rest
  for (int frame = 0; frame < 600 * 60 && !tw().logged("You Lost!"); ++frame) {
    gathered = pickedGems();
    engine::SceneObject* gem = frame % 20 == 0 ? tw().findTag("Gem") : nullptr;
    if (gem)
      tw().tapWorld(gem->transform().position());
    else
      tw().step();
  }
  ASSERT_TRUE(tw().logged("You Lost!"));
  EXPECT_GT(gathered, 0) << "gems were gathered in the level (seed " << seed() << ")";
  EXPECT_FALSE(tw().logged("You Won!"));
  const LevelMain* level = tw().component<LevelMain>("LevelMain");
  ASSERT_NE(level, nullptr);
  const int lostGems = level->GetGemStash();
  EXPECT_GT(lostGems, 0);
  engine::SceneObject* lostLabel = tw().findTag("LostGemsText");
  ASSERT_NE(lostLabel, nullptr) << "the defeat panel shows the lost gems";
  EXPECT_EQ(lostLabel->getComponent<engine::Label>()->text(), std::to_string(lostGems));
  EXPECT_EQ(UserData::getGems(), before.gems) << "a lost level banks nothing";
  EXPECT_EQ(UserData::getTeleports(), 2);
  EXPECT_EQ(UserData::getDungeon1Progress(), 1) << "a lost level grants no reward";
  auto saved = e2e::readSaveFile(saveFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->teleports, 2) << "the defeat saves the spent scroll";
  EXPECT_EQ(saved->gems, before.gems);

  // Home through the defeat panel's menu button, which saves again.
  ASSERT_EQ(play("click MenuButton\nuntil \"lapset PlayButton\" 30\nframes 3\n"), "");
  ASSERT_EQ(tw()->activeSceneName(), "Menu");
  EXPECT_EQ(UserData::getTeleports(), 2);
  EXPECT_EQ(UserData::getGems(), before.gems);
  EXPECT_EQ(labelText("TeleportationText"), "2 / 10");
  EXPECT_EQ(labelText("CurrentGemsText"), std::to_string(before.gems));
  saved = e2e::readSaveFile(saveFile());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->teleports, 2);
  EXPECT_EQ(saved->gems, before.gems);
  EXPECT_EQ(saved->manaGens, before.manaGens);
  EXPECT_EQ(saved->progress, 1);
}

}  // namespace
