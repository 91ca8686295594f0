// Background scene loads: files are read off the main thread, the scene replaces the old one
// at the end of a frame once reading is done, and progress tells how far it got.
#include <gtest/gtest.h>

#include "platform/core/scene_load.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

TEST(SceneLoad, ReplacesTheSceneAtTheEndOfAFrameOnceReadAndReportsProgress) {
  TestWorld tw;
  tw.loadScene("Menu");
  auto load = tw->loadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->sceneName(), "lvl1");
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(tw->activeSceneName(), "Menu") << "nothing changes before a frame ends";
  // Files are taken in a few per frame; progress only climbs, and the old scene stays until
  // the frame in which the last one is in.
  float last = 0;
  int frames = 0;
  while (!load->isDone() && frames < 1000) {
    tw.step();
    ++frames;
    if (!load->isDone()) {
      EXPECT_GE(load->progress(), last);
      EXPECT_LE(load->progress(), 0.9f);
      EXPECT_EQ(tw->activeSceneName(), "Menu");
      last = load->progress();
    }
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_GT(frames, 1) << "a level has more files than one frame takes in";
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(tw->activeSceneName(), "lvl1");
  EXPECT_EQ(tw->activeSceneBuildIndex(), 1);
  EXPECT_NE(tw.findTag("LevelMain"), nullptr);
}

TEST(SceneLoad, UnknownBuildIndexLoadsNothing) {
  TestWorld tw;
  tw.loadScene("Menu");
  EXPECT_EQ(tw->loadSceneAsync(42), nullptr);
  tw.step();
  EXPECT_EQ(tw->activeSceneName(), "Menu");
}

TEST(SceneLoad, TheSameLoadTakesTheSameFramesEveryTime) {
  auto framesToLoad = [] {
    TestWorld tw;
    tw.loadScene("Menu");
    auto load = tw->loadSceneAsync(1);
    std::vector<float> seen;
    while (!load->isDone()) {
      tw.step();
      seen.push_back(load->progress());
    }
    return seen;
  };
  EXPECT_EQ(framesToLoad(), framesToLoad());
}
