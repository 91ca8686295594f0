// The real first level: it opens, starts on its button, prepares, teaches and releases.
#include <gtest/gtest.h>

#include "game/tutorial/tutorial.h"
#include "game/battle/wave_spawner.h"
#include "game/units/enemy.h"
#include "platform/ui/canvas.h"
#include "tests/game/level_fixture.h"
#include "tests/tutorial/tutorial_walk.h"

using game_test::levelOf;
using game_test::stepUntil;
using Phase = LevelMain::GamePhase;
using testing_support::TestWorld;

namespace {

class Lvl1SceneTest : public game_test::GameTest {};

TEST_F(Lvl1SceneTest, OpensStopped) {
  TestWorld tw;
  tw.loadScene("lvl1");
  ASSERT_EQ(tw->activeSceneBuildIndex(), 1);
  tw.step();
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::startPhase);
  EXPECT_EQ(tw.count("First Enemy: "), 4u) << "one line per non-empty container, the boss wave included";
  EXPECT_FALSE(tw.findTag("ResultScreen")->getComponent<engine::Canvas>()->enabled());
  EXPECT_FALSE(tw.logged("You Won!"));
  EXPECT_FALSE(tw.logged("You Lost!"));
  // The tutorial takes the first enemy of the first wave under the "WaveSpawner" object.
  engine::SceneObject* first = tw.findTag("WaveSpawner")->child(0)->child(0);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->getComponent<SlimeEnemy>(), nullptr);
  EXPECT_FALSE(first->activeSelf());
}

TEST_F(Lvl1SceneTest, StartButtonLeadsThroughPreparationToTheFirstWave) {
  TestWorld tw;
  tw.loadScene("lvl1");
  tw.step();
  ASSERT_TRUE(tw.click("StartLevelButton"));
  EXPECT_TRUE(levelOf(tw)->gameIsStarted);
  ASSERT_TRUE(stepUntil(tw, [&] { return levelOf(tw)->GetPhase() == Phase::preparation; }, 3));
  EXPECT_EQ(tw->timeScale(), 1);
  tw.step();
  EXPECT_TRUE(tw.component<Tutorial>("LevelMain")->enabled());
  // The tutorial holds the level until its first four messages are tapped away; then the
  // controller ends the preparation and releases the first enemy.
  tutorial_test::TutorialWalk walk(tw);
  for (int phase = 1; phase <= 4; ++phase) {
    ASSERT_TRUE(walk.reach(phase)) << phase;
    ASSERT_TRUE(walk.act(phase)) << phase;
  }
  ASSERT_TRUE(stepUntil(tw, [&] { return levelOf(tw)->GetPhase() == Phase::firstWave; }, 400));
  EXPECT_TRUE(tw.logged("Preparation is over, get ready!"));
  engine::SceneObject* firstWave = tw.find("FirstWave");
  ASSERT_TRUE(stepUntil(tw, [&] { return firstWave->child(0)->activeSelf(); }, 3));
  // The rest of the wave comes once the tutorial has handed the level back, each enemy at its
  // own time on the wave's clock, which stood still meanwhile.
  for (int phase = 5; phase <= Tutorial::kLastPhase; ++phase) {
    ASSERT_TRUE(walk.reach(phase)) << phase;
    ASSERT_TRUE(walk.act(phase)) << phase;
  }
  auto* spawner = firstWave->getComponent<WaveSpawner>();
  engine::SceneObject* third = tw.findAny("FirstWave Slime 3");
  const float due = third->getComponent<Enemy>()->spawnTime;
  EXPECT_GT(due, 0);
  ASSERT_TRUE(stepUntil(tw, [&] { return spawner->waveTime() >= due - 0.5f; }, 60 * 60));
  EXPECT_FALSE(third->activeSelf());
  ASSERT_TRUE(stepUntil(tw, [&] { return third->activeSelf(); }, 60));
  EXPECT_GE(spawner->waveTime(), due);
  tw.step();  // its first tick
  EXPECT_EQ(third->getComponent<Enemy>()->health, 100);
}

}  // namespace
