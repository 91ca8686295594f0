// Wave release: child order, the wave's own clock, one release per frame, switching off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/level_fixture.h"

using game_test::GameTest;
using game_test::LevelScene;
using game_test::levelOf;
using game_test::pressStart;
using game_test::spawnerOf;
using game_test::stepUntil;
using Phase = LevelMain::GamePhase;
using testing_support::TestWorld;

namespace {

class WaveSpawnerTest : public GameTest {
 protected:
  // Loads the scene with no preparation and presses start; returns once the level is in its
  // first wave, before the first release step.
  void startWaves(TestWorld& tw, LevelScene scene) {
    scene.preparation = 0;
    tw.loadSceneJson(scene.json());
    tw.step();
    pressStart(tw);
    ASSERT_TRUE(stepUntil(tw, [&] { return levelOf(tw)->GetPhase() == Phase::firstWave; }, 5));
  }
  static bool active(TestWorld& tw, const std::string& name) { return tw.findAny(name)->activeSelf(); }
};

TEST_F(WaveSpawnerTest, LogsTheFirstEnemyOfEachNonEmptyContainerBeforeAnyRelease) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{0, 1}, {}, {0}, {}}};
  tw.loadSceneJson(scene.json());
  tw.step();
  EXPECT_EQ(tw.count("First Enemy: "), 2u);
  EXPECT_TRUE(tw.logged("First Enemy: FirstWave 1"));
  EXPECT_TRUE(tw.logged("First Enemy: LastWave 1"));
  EXPECT_FALSE(spawnerOf(tw, "MiddleWave")->enabled());
  EXPECT_FALSE(spawnerOf(tw, "BossWave")->enabled());
  for (const char* name : {"FirstWave 1", "FirstWave 2", "LastWave 1"}) EXPECT_FALSE(active(tw, name)) << name;
  tw.step(30);
  EXPECT_EQ(tw.count("First Enemy: "), 2u);
}

TEST_F(WaveSpawnerTest, ReleasesInChildOrderOnePerFrameOnTheWavesClock) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{0, 0, 4}, {}, {0}, {}}};
  startWaves(tw, scene);
  WaveSpawner* wave = spawnerOf(tw, "FirstWave");

  tw.step();
  EXPECT_TRUE(active(tw, "FirstWave 1"));
  EXPECT_FALSE(active(tw, "FirstWave 2"));
  tw.step();
  EXPECT_TRUE(active(tw, "FirstWave 2"));
  EXPECT_FALSE(active(tw, "FirstWave 3"));

  ASSERT_TRUE(stepUntil(tw, [&] { return active(tw, "FirstWave 3"); }));
  EXPECT_GE(wave->waveTime(), 4.0f);
  EXPECT_LT(wave->waveTime(), 4.0f + tw.dt);
}

// Release order is child order: a later child with an earlier time waits for its
// predecessor, then follows it on the next frame.
TEST_F(WaveSpawnerTest, AnEarlierTimeBehindALaterOneComesOutTheFrameAfterIt) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{2, 0}, {}, {0}, {}}};
  startWaves(tw, scene);
  ASSERT_TRUE(stepUntil(tw, [&] { return active(tw, "FirstWave 1"); }));
  EXPECT_FALSE(active(tw, "FirstWave 2"));
  EXPECT_GE(spawnerOf(tw, "FirstWave")->waveTime(), 2.0f);
  tw.step();
  EXPECT_TRUE(active(tw, "FirstWave 2"));
}

TEST_F(WaveSpawnerTest, SwitchesOffOnTheStepAfterTheLastRelease) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{0}, {}, {0}, {}}};
  startWaves(tw, scene);
  WaveSpawner* wave = spawnerOf(tw, "FirstWave");
  tw.step();
  EXPECT_TRUE(active(tw, "FirstWave 1"));
  EXPECT_TRUE(wave->enabled());
  tw.step();
  EXPECT_FALSE(wave->enabled());
  // The controller now only waits for the container to empty.
  tw.step(10);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::firstWave);
  tw->destroy(tw.findAny("FirstWave 1"));
  tw.step(2);
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::middleWave);
}

TEST_F(WaveSpawnerTest, MiddleWaveClockStartsAtZeroWhenItsPhaseBegins) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{0}, {1}, {0}, {}}};
  startWaves(tw, scene);
  tw.seconds(3);  // the first wave runs long
  tw->destroy(tw.findAny("FirstWave 1"));
  ASSERT_TRUE(stepUntil(tw, [&] { return levelOf(tw)->GetPhase() == Phase::middleWave; }, 5));
  const float phaseBegan = tw->time();
  ASSERT_TRUE(stepUntil(tw, [&] { return active(tw, "MiddleWave 1"); }));
  EXPECT_GE(tw->time() - phaseBegan, 1.0f);
  EXPECT_LT(tw->time() - phaseBegan, 1.0f + 2 * tw.dt);
}

TEST_F(WaveSpawnerTest, EmptyWavesArePassedOverInOneFrameEach) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{}, {}, {0}, {}}};
  startWaves(tw, scene);
  tw.step();
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::middleWave);
  tw.step();
  EXPECT_EQ(levelOf(tw)->GetPhase(), Phase::lastWave);
  tw.step();
  EXPECT_TRUE(active(tw, "LastWave 1"));
}

// The wave's clock only runs inside the controller's release steps: a held controller (the
// tutorial does this) holds the wave.
TEST_F(WaveSpawnerTest, WaveClockStandsStillWhileTheControllerIsHeld) {
  TestWorld tw;
  LevelScene scene;
  scene.waves = {{{0, 2}, {}, {0}, {}}};
  startWaves(tw, scene);
  tw.step();
  levelOf(tw)->setEnabled(false);
  tw.seconds(5);
  EXPECT_FALSE(active(tw, "FirstWave 2"));
  levelOf(tw)->setEnabled(true);
  ASSERT_TRUE(stepUntil(tw, [&] { return active(tw, "FirstWave 2"); }));
  EXPECT_GE(spawnerOf(tw, "FirstWave")->waveTime(), 2.0f);
  EXPECT_LT(spawnerOf(tw, "FirstWave")->waveTime(), 2.0f + tw.dt);
}

}  // namespace
