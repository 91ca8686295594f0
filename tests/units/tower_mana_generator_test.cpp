// The mana generator: its grants, the cap, and the freeze.
#include <gtest/gtest.h>

#include "game/battle/level_main.h"
#include "game/units/mana_generator.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

// A level controller that is switched off (as the tutorial holds it), so that only the
// generator changes the mana; it starts at 0.
LevelMain* quietLevel(TestWorld& tw) {
  tw.loadSceneJson(scene(
      {{{"name", "LevelMain"}, {"tag", "LevelMain"}, {"components", {{{"type", "LevelMain"}, {"enabled", false}}}}}}));
  return tw.component<LevelMain>("LevelMain");
}

TEST_F(TowerAndShotTest, ManaGeneratorAddsTenEveryTenSecondsOfGameTime) {
  TestWorld tw;
  LevelMain* level = quietLevel(tw);
  spawn(tw, "Prefabs/Towers/ManaGenerator", {0.5f, 0.5f, 0.5f});
  tw.seconds(9.9f);
  EXPECT_EQ(level->GetCurrentMana(), 0);
  tw.seconds(0.2f);
  EXPECT_EQ(level->GetCurrentMana(), 10);
  EXPECT_EQ(tw.count("Added mana via generator"), 1u);
  tw.seconds(9.8f);
  EXPECT_EQ(level->GetCurrentMana(), 10);
  tw.seconds(0.2f);
  EXPECT_EQ(level->GetCurrentMana(), 20);
}

TEST_F(TowerAndShotTest, ManaGeneratorNeverRaisesManaAboveTheCap) {
  TestWorld tw;
  LevelMain* level = quietLevel(tw);
  level->AddCurrentMana(95);
  spawn(tw, "Prefabs/Towers/ManaGenerator", {0.5f, 0.5f, 0.5f});
  tw.seconds(10.1f);
  EXPECT_EQ(level->GetCurrentMana(), Const::Level::maxMana);
}

TEST_F(TowerAndShotTest, AFrozenManaGeneratorGrantsNothingUntilItThaws) {
  TestWorld tw;
  LevelMain* level = quietLevel(tw);
  auto* generator = spawn(tw, "Prefabs/Towers/ManaGenerator", {0.5f, 0.5f, 0.5f})->getComponent<ManaGenerator>();
  tw.seconds(9);
  generator->ApplyFreeze(6);
  tw.seconds(5.9f);  // 14.9 s
  EXPECT_EQ(level->GetCurrentMana(), 0);
  EXPECT_EQ(tw.count("Added mana via generator"), 0u);
  tw.seconds(0.2f);  // thawed at 15 s: the grant that was due comes at once
  EXPECT_EQ(level->GetCurrentMana(), 10);
}

TEST_F(TowerAndShotTest, ManaGeneratorWithoutALevelStillKeepsItsClock) {
  TestWorld tw;
  auto* generator = spawn(tw, "Prefabs/Towers/ManaGenerator", {0.5f, 0.5f, 0.5f})->getComponent<ManaGenerator>();
  tw.seconds(10.1f);
  EXPECT_FALSE(generator->levelMain);
  EXPECT_GT(generator->lastManaGrant, 9.9f);
}

}  // namespace
}  // namespace units_test
