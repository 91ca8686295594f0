// The level controller: start button and time scale, preparation, mana, the end of a level,
// and the tutorial switch.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/gem.h"
#include "game/tutorial/tutorial.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "tests/game/level_fixture.h"

using game_test::GameTest;
using game_test::LevelScene;
using game_test::levelOf;
using game_test::pressStart;
using game_test::stepUntil;
using Phase = LevelMain::GamePhase;
using testing_support::TestWorld;

namespace {

// Drives the level controller through a scripted scene and reads back its phase, time scale, mana,
// panels, log lines and banked gems. The tests build the scene with LevelScene, load it into a
// fresh TestWorld and step at least one frame before they read the controller. Game time stands
// still until the start is pressed and one more frame has run, so durations are measured from
// there. Levels are ended by leaving out or destroying enemies or the Summoner.
class LevelMainTest : public GameTest {};

TEST_F(LevelMainTest, OpensWithGameTimeStoppedAndResultScreenHidden) {
  TestWorld tw;
  tw.loadSceneJson(LevelScene{}.json());
  tw.step();
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::startPhase);
  EXPECT_FALSE(tw.findTag("ResultScreen")->getComponent<engine::Canvas>()->enabled());
  const float opened = tw->time();
  tw.step(30);
  EXPECT_EQ(tw->time(), opened);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::startPhase);
}

TEST_F(LevelMainTest, StartButtonSetsOnlyTheFlagAndTheNextTickStartsTime) {
  TestWorld tw;
  tw.loadSceneJson(LevelScene{}.json());
  tw.step();
  // The state is checked both before and after a step: the press may only raise the flag, and the
  // controller's own tick then sets the scale to 1 and enters preparation in that same frame.
  pressStart(tw);
  EXPECT_TRUE(levelOf(tw)->gameIsStarted);
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::startPhase);
  tw.step();
  EXPECT_EQ(tw->timeScale(), 1);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::preparation);
}

TEST_F(LevelMainTest, PreparationLastsItsTimeOfGameTimeAfterTheStart) {
  TestWorld tw;
  tw.loadSceneJson(LevelScene{}.json());
  tw.step(10);
  // Time is stopped until the start takes effect, so this reading also marks the beginning of
  // preparation, however many frames passed before the press.
  const float opened = tw->time();
  pressStart(tw);
  ASSERT_TRUE(stepUntil(tw, [&] { return levelOf(tw)->GetPhase() == Phase::firstWave; }));
  const float prepared = tw->time() - opened;
  EXPECT_GE(prepared, 5.0f);
  EXPECT_LT(prepared, 5.0f + tw.dt);
  EXPECT_EQ(tw.count("Preparation is over, get ready!"), 1u);
}

// Game time counts from the app's start, so a level opened after the first second gets one
// grant on its first tick; one opened earlier does not.
TEST_F(LevelMainTest, ManaAtOpeningDependsOnGameTimeSinceTheAppStarted) {
  struct Case {
    float secondsBeforeOpening;
    float mana;
  };
  // Two seconds before opening still yield a single grant, 40 + 2 = 42 and not 44: the controller
  // does not pay out the missed seconds one by one.
  for (const Case& c : {Case{0, 40}, Case{0.5f, 40}, Case{2, 42}}) {
    TestWorld tw;
    tw.seconds(c.secondsBeforeOpening);
    tw.loadSceneJson(LevelScene{}.json());
    tw.step(120);  // game time stands still until the start
    EXPECT_EQ(levelOf(tw)->GetCurrentMana(), c.mana) << "opened after " << c.secondsBeforeOpening << " s";
  }
}

TEST_F(LevelMainTest, ManaGrowsTwoPerSecondOfGameTimeUpToTheCap) {
  TestWorld tw;
  // Opening after two seconds brings the first grant, 40 to 42, on the opening tick, so `opened`
  // is also the time of a grant and the first interval below can be measured from it.
  tw.seconds(2);
  tw.loadSceneJson(LevelScene{}.json());
  tw.step();
  LevelMain* level = levelOf(tw);
  ASSERT_EQ(level->GetCurrentMana(), 42);
  const float opened = tw->time();
  pressStart(tw);
  // Each grant is 2 and comes a second (or up to a frame more) after the previous one: the
  // remainder is not carried over.
  std::vector<float> grants{opened};
  float mana = level->GetCurrentMana();
  while (mana < 100 && tw->time() < opened + 60) {
    tw.step();
    if (level->GetCurrentMana() != mana) {
      EXPECT_EQ(level->GetCurrentMana(), mana + 2);
      mana = level->GetCurrentMana();
      grants.push_back(tw->time());
    }
  }
  // The opening entry plus (100 - 42) / 2 = 29 later grants makes 30.
  ASSERT_EQ(grants.size(), 30u);  // 42 -> 100
  for (std::size_t i = 1; i < grants.size(); ++i) {
    EXPECT_GE(grants[i] - grants[i - 1], 1.0f) << "grant " << i;
    EXPECT_LT(grants[i] - grants[i - 1], 1.0f + tw.dt + 1e-4f) << "grant " << i;
  }
  tw.seconds(5);
  EXPECT_EQ(level->GetCurrentMana(), 100);
}

TEST_F(LevelMainTest, ManaOperationsCapAtTheTopAndRefuseToGoBelowZero) {
  struct Case {
    const char* what;
    float before;  // reached from the opening 40 with time stopped
    bool add;
    float amount;
    bool accepted;
    float after;
  };
  // The cap clips a sum, 99 + 2 = 101 becoming 100, while a removal is all or nothing: 19.5 - 20
  // is refused and leaves 19.5.
  const Case cases[] = {
      {"sum of exactly 100", 40, true, 60, true, 100},
      {"99 plus 2", 99, true, 2, true, 100},
      {"remove all of it", 20, false, 20, true, 0},
      {"remove more than held", 19.5f, false, 20, false, 19.5f},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    tw.loadSceneJson(LevelScene{}.json());
    tw.step();
    LevelMain* level = levelOf(tw);
    ASSERT_EQ(level->GetCurrentMana(), 40);
    // Brings mana to the case's start: 99 adds 59, 19.5 removes 20.5. A start of 40 takes the
    // second branch and removes 0, which has to be accepted.
    if (c.before > 40)
      level->AddCurrentMana(c.before - 40);
    else
      ASSERT_TRUE(level->RemoveCurrentMana(40 - c.before));
    bool accepted = true;
    if (c.add)
      level->AddCurrentMana(c.amount);
    else
      accepted = level->RemoveCurrentMana(c.amount);
    EXPECT_EQ(accepted, c.accepted) << c.what;
    EXPECT_EQ(level->GetCurrentMana(), c.after) << c.what;
  }
}

TEST_F(LevelMainTest, EmptyLastAndBossContainersWinOnTheFirstTick) {
  TestWorld tw;
  LevelScene scene;
  // The containers are first, middle, last and boss wave. Unreleased enemies in the first two do
  // not delay the win, because the last two being empty is enough.
  scene.waves = {{{0}, {0}, {}, {}}};
  tw.loadSceneJson(scene.json());
  tw.step();
  EXPECT_TRUE(tw.logged("You Won!"));
  EXPECT_FALSE(tw.logged("You Lost!"));
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::startPhase);
  EXPECT_TRUE(levelOf(tw)->gameIsOver);
  EXPECT_FALSE(tw.findAny("LevelMain")->activeSelf());
  EXPECT_TRUE(tw.findTag("ResultScreen")->getComponent<engine::Canvas>()->enabled());
  EXPECT_TRUE(tw.findAny("VictoryScreen")->activeSelf());
  EXPECT_FALSE(tw.findAny("DefeatScreen")->activeSelf());
}

TEST_F(LevelMainTest, LastEnemyAndSummonerGoneInOneFrameIsAWin) {
  TestWorld tw;
  tw.loadSceneJson(LevelScene{}.json());
  tw.step();
  // Both are destroyed before the same step, so the controller sees them gone together; the win
  // must take precedence, and the following frames must not add a defeat.
  tw->destroy(tw.findAny("LastWave 1"));
  tw->destroy(tw.findTag("Player"));
  tw.step(60);
  EXPECT_EQ(tw.count("You Won!"), 1u);
  EXPECT_FALSE(tw.logged("You Lost!"));
  EXPECT_FALSE(tw.findAny("DefeatScreen")->activeSelf());
}

// The field goes on for four seconds of game time under the victory panel, then stops.
TEST_F(LevelMainTest, VictoryStopsGameTimeFourSecondsLater) {
  TestWorld tw;
  tw.loadSceneJson(LevelScene{}.json());
  tw.step();
  pressStart(tw);
  tw.step(10);
  tw->destroy(tw.findAny("LastWave 1"));
  ASSERT_TRUE(stepUntil(tw, [&] { return tw.logged("You Won!"); }, 3));
  const float won = tw->time();
  ASSERT_TRUE(stepUntil(tw, [&] { return tw->timeScale() == 0; }));
  EXPECT_GE(tw->time() - won, 4.0f);
  EXPECT_LT(tw->time() - won, 4.0f + 2 * tw.dt);
}

TEST_F(LevelMainTest, NoSummonerLosesOnTheFirstTickAndStopsTimeAtOnce) {
  TestWorld tw;
  LevelScene scene;
  // Without a Summoner the first tick already ends the level, although the last wave's enemy is
  // still waiting and the start has not been pressed.
  scene.player = false;
  tw.loadSceneJson(scene.json());
  tw.step();
  EXPECT_EQ(tw.count("You Lost!"), 1u);
  EXPECT_FALSE(tw.logged("You Won!"));
  EXPECT_TRUE(levelOf(tw)->gameIsOver);
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_TRUE(tw.findAny("DefeatScreen")->activeSelf());
  EXPECT_FALSE(tw.findAny("LevelMain")->activeSelf());
}

// Gems still lying on the field are collected by the end of the level: a win banks them, a
// defeat only shows them as lost.
TEST_F(LevelMainTest, GemsLeftOnTheFieldCountTowardTheStashAtTheEnd) {
  struct Case {
    bool win;
    int banked;
    const char* label;
  };
  // The stash is 5 + 25 = 30 either way; a win stores 500 + 30 = 530, a defeat leaves the 500
  // untouched and shows the 30 in another label.
  for (const Case& c : {Case{true, 500 + 25 + 5, "StashedGemsText"}, Case{false, 500, "LostGemsText"}}) {
    // The player store outlives a TestWorld, so without this the defeat would start from the win's
    // 530 gems.
    UserData::ResetForTests();
    TestWorld tw;
    tw.loadSceneJson(LevelScene{}.json());
    tw.step();
    levelOf(tw)->AddGemStash(5);
    engine::SceneObject* gemObject = tw->createObject("Gem");
    gemObject->setTag("Gem");
    gemObject->addComponent<Gem>()->SetGemCount(25);
    tw->destroy(tw.findAny(c.win ? "LastWave 1" : "Summoner"));
    tw.step(2);
    EXPECT_EQ(levelOf(tw)->GetGemStash(), 30) << c.label;
    EXPECT_EQ(UserData::getGems(), c.banked) << c.label;
    EXPECT_EQ(tw.findAny(c.label)->getComponent<engine::Label>()->text(), "30") << c.label;
    EXPECT_EQ(tw.findAny("CurrencyText")->getComponent<engine::Label>()->text(), "30") << c.label;
    EXPECT_TRUE(gemObject->getComponent<Gem>()->used) << c.label;
  }
}

TEST_F(LevelMainTest, WinningTheFirstLevelClaimsItsReward) {
  TestWorld tw;
  LevelScene scene;
  scene.name = "lvl1";
  // Four empty containers win on the first tick, so no fighting is needed to reach the reward.
  scene.waves = {{{}, {}, {}, {}}};
  tw.loadSceneJson(scene.json());
  tw.step();
  EXPECT_EQ(UserData::getDungeon1Progress(), 1);
  EXPECT_TRUE(tw.logged("Dungeon 1 level progress set to 1 (level 2 accessible)"));
}

// Only the first level (build index 1) teaches, and only from its preparation on.
TEST_F(LevelMainTest, TutorialIsSwitchedOnOnlyInTheFirstLevelsPreparation) {
  struct Case {
    const char* scene;
    bool taught;
  };
  for (const Case& c : {Case{"lvl1", true}, Case{"battle", false}, Case{"Menu", false}}) {
    TestWorld tw;
    LevelScene scene;
    scene.name = c.scene;
    tw.loadSceneJson(scene.json());
    auto* tutorial = tw.component<Tutorial>("LevelMain");
    ASSERT_NE(tutorial, nullptr);
    // While the start is not pressed the phase cannot reach preparation, so thirty frames must
    // leave the tutorial off even in lvl1.
    tw.step(30);
    EXPECT_FALSE(tutorial->enabled()) << c.scene << " before the start";
    pressStart(tw);
    tw.step();  // the start takes effect: phase preparation
    EXPECT_FALSE(tutorial->enabled()) << c.scene << " on the start frame";
    tw.step();  // first preparation step
    EXPECT_EQ(tutorial->enabled(), c.taught) << c.scene;
  }
}

}  // namespace
