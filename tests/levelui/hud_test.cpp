// The battle HUD of level 1: the counters as the level opens and as values change, and the
// mana bar and number, which follow the pool every frame and keep its last value at the end.
#include <gtest/gtest.h>

#include "game/battle/gem.h"
#include "game/ui/ui_values.h"
#include "platform/ui/image.h"
#include "tests/levelui/level_ui_fixture.h"

using namespace levelui_test;

namespace {

// Opens the level in a fresh TestWorld for each test, changes state through the level, the
// player's stock or a click, and compares the labels and the bar's fill with worked values. The
// game clock stands still after opening, so a step runs a frame without game time passing. Whether
// a test steps before it reads matters: some values must change inside the call, others on the
// next frame.
class HudTest : public LevelUiTest {};

float barFill(TestWorld& tw) {
  engine::SceneObject* bar = tw.find("ManaBar")->findChild("bar");
  return bar->getComponent<engine::Image>()->fillAmount();
}

// Reaches an absolute value by applying the difference: from 40, a target of 100 adds 60 and a
// target of 7.5 removes 32.5. A failed ASSERT here leaves only this helper, and the calling test
// runs on.
void setMana(TestWorld& tw, float mana) {
  LevelMain* level = levelOf(tw);
  const float now = level->GetCurrentMana();
  if (mana < now)
    ASSERT_TRUE(level->RemoveCurrentMana(now - mana));
  else
    level->AddCurrentMana(mana - now);
}

TEST_F(HudTest, CountersShowTheStockAndAnEmptyStashAsTheLevelOpens) {
  TestWorld tw;
  openLevel(tw);
  EXPECT_EQ(labelText(tw, "ManaGenText"), "5 / 10");
  EXPECT_EQ(labelText(tw, "TeleportText"), "5 / 10");
  EXPECT_EQ(labelText(tw, "CurrencyText"), "0");
  // The first tick refreshes both stock counters, which log as if something was used.
  EXPECT_EQ(tw.count("Generator placed"), 1u);
  EXPECT_EQ(tw.count("Scroll used"), 1u);
  EXPECT_LT(tw.indexOf("Generator placed"), tw.indexOf("Scroll used"));
  EXPECT_EQ(tw.component<engine::Label>("TowerMana")->text(), "40 / 100");
}

TEST_F(HudTest, AGemMovesTheLevelStashNotTheBankedGems) {
  TestWorld tw;
  openLevel(tw);
  const int banked = UserData::getGems();
  engine::SceneObject* gemObject = tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), {0.5f, 0.5f, 2.5f});
  ASSERT_NE(gemObject, nullptr);
  Gem* gem = gemObject->getComponent<Gem>();
  // Set before the step, so the "0" below shows that a gem lying on the field adds nothing yet.
  gem->SetGemCount(25);
  tw.step();
  ASSERT_EQ(labelText(tw, "CurrencyText"), "0");
  gem->Collect();
  // Read without a step in between, so collecting has to refresh the label itself.
  EXPECT_EQ(labelText(tw, "CurrencyText"), "25");
  EXPECT_EQ(levelOf(tw)->GetGemStash(), 25);
  EXPECT_EQ(UserData::getGems(), banked);
}

TEST_F(HudTest, PlacingAGeneratorLowersItsCounterAtOnceAndARefusalChangesNothing) {
  ASSERT_TRUE(UserData::removeManaGens(4));  // one left
  TestWorld tw;
  openLevel(tw);
  ASSERT_EQ(labelText(tw, "ManaGenText"), "1 / 10");
  // Opening the level already logged "Generator placed" once, which would make the count below 2.
  tw.clearLog();

  ASSERT_TRUE(tw.click("ManaGeneratorButton"));
  tw.tapWorld({0.5f, 0, -3.5f});
  EXPECT_TRUE(tw.logged("Placed Mana Generator"));
  EXPECT_EQ(labelText(tw, "ManaGenText"), "0 / 10");
  EXPECT_EQ(tw.count("Generator placed"), 1u);

  tw.clearLog();
  ASSERT_TRUE(tw.click("ManaGeneratorButton"));
  // A different cell from the first tap, so the generator standing there can't be the reason for
  // the refusal.
  tw.tapWorld({1.5f, 0, -3.5f});
  EXPECT_FALSE(tw.logged("Placed Mana Generator"));
  EXPECT_EQ(labelText(tw, "ManaGenText"), "0 / 10");
  EXPECT_FALSE(tw.logged("Generator placed"));
}

TEST_F(HudTest, BarAndNumberFollowThePoolEveryFrame) {
  TestWorld tw;
  openLevel(tw);
  struct Case {
    float mana;
    float fill;
    const char* text;
  };
  for (const Case& c : {Case{100, 1, "100 / 100"}, Case{0, 0, "0 / 100"}, Case{42, 0.42f, "42 / 100"},
                        Case{7.5f, 0.075f, "7.5 / 100"}}) {
    setMana(tw, c.mana);
    tw.step();
    EXPECT_FLOAT_EQ(barFill(tw), c.fill) << c.mana;
    EXPECT_EQ(tw.component<engine::Label>("TowerMana")->text(), c.text) << c.mana;
  }
}

TEST_F(HudTest, BarAndNumberKeepTheLastValueOnceTheLevelHasEnded) {
  TestWorld tw;
  openLevel(tw);
  setMana(tw, 64);
  loseNow(tw);
  ASSERT_FALSE(tw.findAny("LevelMain")->activeSelf());
  levelOf(tw)->AddCurrentMana(10);  // nothing else changes it now; the HUD still reads it
  tw.step();
  // 64 at the defeat plus the 10 added afterwards gives 74 of 100.
  EXPECT_FLOAT_EQ(barFill(tw), 0.74f);
  EXPECT_EQ(tw.component<engine::Label>("TowerMana")->text(), "74 / 100");
}

TEST_F(HudTest, GemRefreshesDoNothingOnceTheControllerIsGone) {
  TestWorld tw;
  openLevel(tw);
  loseNow(tw);
  engine::Label* currency = tw.component<engine::Label>("CurrencyText");
  // Any refresh would overwrite this marker, whichever of the two calls below caused it.
  currency->setText("untouched");
  UIValues::updateGemUI();
  UserData::addGems(5);
  EXPECT_EQ(currency->text(), "untouched");
}

}  // namespace
