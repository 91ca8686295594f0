// The level loader: which level the slider picks (whatever the button passes), the loading
// screen's bar and percentage for a reported progress, and a real background load of
// level 1 from the menu scene.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/ui/level_loader.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

// A loader with its loading screen and a free (not whole-number) level slider.
const char* const kLoaderScene = R"({"name": "LoaderFixture", "objects": [
  {"name": "Select", "tag": "LevelSelectSlider", "components": [
    {"type": "Slider", "minValue": 0, "maxValue": 9, "wholeNumbers": false}]},
  {"name": "Loading", "id": "loading", "active": false, "children": [
    {"name": "Bar", "id": "bar", "components": [{"type": "Slider"}]},
    {"name": "Percent", "id": "percent", "components": [{"type": "Label"}]}]},
  {"name": "Loader", "components": [
    {"type": "LevelLoader", "loadingScreen": {"object": "loading"},
     "slider": {"component": "bar", "type": "Slider"},
     "progressText": {"component": "percent", "type": "Label"}}]}]})";

class LevelLoaderTest : public MenuTest {
 protected:
  void openFixture(const char* json = kLoaderScene) {
    tw().loadSceneJson(json);
    tw().step();
    loader = tw().component<LevelLoader>("Loader");
    ASSERT_NE(loader, nullptr);
  }
  // Frames until the background load has put the level in place (the worker reads the
  // files on its own thread, so it may take a few frames more or less).
  void stepUntilScene(const char* name) {
    for (int i = 0; i < 2000 && tw()->activeSceneName() != name; ++i) {
      tw().step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, TheLevelIsTheRoundedSliderValuePlusOneWhateverTheArgument) {
  struct Case {
    float slider;
    int argument;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, "Selected Level is1"},   {0, 3, "Selected Level is1"},   {0.4f, 0, "Selected Level is1"},
      {0.5f, 2, "Selected Level is1"}, {0.6f, 0, "Selected Level is2"}, {1.5f, 0, "Selected Level is3"},
      {2.5f, 1, "Selected Level is3"}, {4, 0, "Selected Level is5"},
  };
  for (const Case& c : cases) {
    relaunch();  // a fresh world each time, so no earlier background load lands mid-case
    openFixture();
    tw().component<engine::Slider>("Select")->setValue(c.slider);
    tw().clearLog();
    loader->LoadLevel(c.argument);
    ASSERT_FALSE(tw().lines().empty()) << c.slider;
    EXPECT_EQ(tw().lines().front(), c.line) << "slider " << c.slider << ", argument " << c.argument;
  }
}

TEST_F(LevelLoaderTest, ThePercentageAndBarForAReportedProgress) {
  struct Case {
    float progress;
    float bar;
    const char* label;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, "0%", "0"},
      {0.45f, 0.5f, "50%", "0.5"},
      {0.5f, 0.5555556f, "55.55556%", "0.5555556"},
      {0.9f, 1, "100%", "1"},
      {1, 1, "100%", "1"},
  };
  openFixture();
  for (const Case& c : cases) {
    tw().clearLog();
    loader->ShowProgress(c.progress);
    EXPECT_FLOAT_EQ(tw().component<engine::Slider>("Bar")->value(), c.bar) << c.progress;
    EXPECT_EQ(tw().component<engine::Label>("Percent")->text(), c.label) << c.progress;
    EXPECT_EQ(tw().lines(), std::vector<std::string>{c.line}) << c.progress;
  }
}

TEST_F(LevelLoaderTest, WithoutTheLevelSliderNothingHappens) {
  openFixture(R"({"name": "NoSlider", "objects": [
    {"name": "Loading", "id": "loading", "active": false},
    {"name": "Loader", "components": [{"type": "LevelLoader", "loadingScreen": {"object": "loading"}}]}]})");
  tw().clearLog();
  loader->LoadLevel(0);
  tw().step(3);
  EXPECT_TRUE(tw().lines().empty());
  EXPECT_FALSE(tw().findAny("Loading")->activeSelf());
}

TEST_F(LevelLoaderTest, ALevelMissingFromTheBuildLeavesTheMenuUsable) {
  openFixture();
  tw().component<engine::Slider>("Select")->setValue(8);  // level 9: the build has five
  loader->LoadLevel(0);
  tw().step(3);
  EXPECT_TRUE(tw().logged("No scene with build index 9"));
  EXPECT_FALSE(tw().findAny("Loading")->activeSelf());
  EXPECT_EQ(tw()->activeSceneName(), "LoaderFixture");
}

TEST_F(LevelLoaderTest, ThePlayButtonLoadsLevelOneBehindTheLoadingScreen) {
  openMenu();
  ASSERT_TRUE(tw().click("PlayButton"));
  tw().clearLog();
  ASSERT_TRUE(tw().click("LevelPlayButton"));
  ASSERT_FALSE(tw().lines().empty());
  EXPECT_EQ(tw().lines().front(), "Selected Level is1");
  // The first progress is shown in the same frame as the click.
  ASSERT_GE(tw().lines().size(), 2u);
  const float shown = std::stof(tw().lines()[1]);
  EXPECT_GE(shown, 0.0f);
  EXPECT_LE(shown, 1.0f);
  EXPECT_TRUE(tw().findAny("LoadingScreen")->activeSelf());
  EXPECT_NEAR(tw().component<engine::Slider>("LoadingSlider")->value(), shown, 1e-6f);
  EXPECT_EQ(tw().component<engine::Label>("ProgressText")->text().back(), '%');

  stepUntilScene("lvl1");
  EXPECT_EQ(tw()->activeSceneName(), "lvl1");
  EXPECT_EQ(tw()->activeSceneBuildIndex(), 1);
  EXPECT_EQ(tw().findAny("LoadingScreen"), nullptr) << "the loading screen went with the menu";
}

}  // namespace
}  // namespace menu_test
