// Background scene loads: files are read off the main thread, the scene replaces the old one
// at the end of a frame once reading is done, and progress tells how far it got.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  // Wait for the worker without stepping: the old scene stays until a frame ends.
  for (int i = 0; i < 500 && !load->readingFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(load->readingFinished());
  EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "reading done, not yet in place";
  EXPECT_EQ(tw->activeSceneName(), "Menu");
  tw.step();
  EXPECT_TRUE(load->isDone());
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
