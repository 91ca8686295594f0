// The result screens of level 1: the victory panel with 4 s of running time before the
// freeze, the defeat panel with time stopped at once, the plain result label, and the
// buttons that lead on from there.
#include <filesystem>

#include <gtest/gtest.h>

#include "game/battle/gem.h"
#include "game/ui/music_manager.h"
#include "game/ui/result_text.h"
#include "tests/levelui/level_ui_fixture.h"

using namespace levelui_test;

namespace {

// Each test ends a game in a world of its own, through the fixture's win and lose helpers or by
// calling ResultText directly, and then checks the panel, sounds, labels and time scale that
// follow. Checks depend on how many frames have been stepped since the end. Gems and the save file
// live in UserData, outside the world, so tests read or clear them before the action they measure.
class ResultScreenTest : public LevelUiTest {};

MusicManager* musicOf(TestWorld& tw) { return tw.findTag("MusicManager")->getComponent<MusicManager>(); }

engine::SceneObject* dropGem(TestWorld& tw, int worth) {
  engine::SceneObject* gem = tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), {1.5f, 0.5f, 4.5f});
  gem->getComponent<Gem>()->SetGemCount(worth);
  return gem;
}

TEST_F(ResultScreenTest, VictoryRunsFourMoreSecondsOfGameTimeThenFreezes) {
  TestWorld tw;
  openLevel(tw);
  // Read before the win, so the later check is on the difference of 7, whatever was stored
  // already.
  const int banked = UserData::getGems();
  dropGem(tw, 7);
  // A slime walking toward the Summoner shows that the field goes on acting.
  engine::SceneObject* slime = tw->instantiate(tw->loadTemplate("Prefabs/Enemies/SlimeEnemy"), {0.5f, 0.5f, 12.5f});
  const float won = startAndWin(tw);

  EXPECT_TRUE(activeNamed(tw, "VictoryScreen"));
  EXPECT_FALSE(activeNamed(tw, "DefeatScreen"));
  EXPECT_TRUE(sourceNamed(tw, "Win Screen")->isPlaying());
  EXPECT_TRUE(musicOf(tw)->isGamePaused());
  EXPECT_EQ(labelText(tw, "StashedGemsText"), "7") << "the gem left on the field is swept into the stash";
  EXPECT_EQ(UserData::getGems(), banked + 7);

  // Taken after the victory, so only walking done behind the open panel counts. The loop below
  // gives up after 5 s of game time, so a freeze that never comes fails the next check instead of
  // hanging.
  const float z0 = slime->transform().position().z;
  while (tw->timeScale() > 0 && tw->time() - won < 5) tw.step();
  // The tolerance is 0.025 s, one and a half frames at 60 a second: the freeze may land one frame
  // off, but not two.
  EXPECT_NEAR(tw->time() - won, 4, 1.5f / 60) << "frozen 4 s of game time after the victory";
  EXPECT_LT(slime->transform().position().z, z0) << "the slime walked while the panel showed";
  const float frozenAt = slime->transform().position().z;
  tw.seconds(2);
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_EQ(slime->transform().position().z, frozenAt);
  EXPECT_TRUE(activeNamed(tw, "VictoryScreen"));
}

TEST_F(ResultScreenTest, DefeatStopsTimeInTheSameFrame) {
  TestWorld tw;
  openLevel(tw);
  dropGem(tw, 3);
  startAndLose(tw);
  EXPECT_EQ(tw->timeScale(), 0);
  EXPECT_TRUE(activeNamed(tw, "DefeatScreen"));
  EXPECT_FALSE(activeNamed(tw, "VictoryScreen"));
  EXPECT_TRUE(sourceNamed(tw, "Lose Screen")->isPlaying());
  EXPECT_TRUE(musicOf(tw)->isGamePaused());
  EXPECT_EQ(labelText(tw, "LostGemsText"), "3");
  // Longer than the 2.4 s a third star takes after a victory, so a star scheduled by mistake would
  // have logged by now.
  tw.seconds(5);
  EXPECT_FALSE(tw.logged("Piip")) << "no stars for a defeat";
}

TEST_F(ResultScreenTest, ResultTextWritesTheLineHoldsTheMusicAndStopsTime) {
  struct Case {
    void (ResultText::*trigger)();
    const char* line;
  };
  for (const Case& c : {Case{&ResultText::TriggerWinScreen, "You won!"}, Case{&ResultText::TriggerLoseScreen, "You lose!"}}) {
    // A new world for each case, because the first trigger leaves time at 0 and the music paused,
    // which would let the second pass unearned.
    TestWorld tw;
    tw.loadSceneJson(R"({"name": "result", "objects": [
      {"name": "Music", "tag": "MusicManager", "components": [{"type": "MusicManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Result", "id": "result", "components": [{"type": "RectTransform"}, {"type": "Label"},
          {"type": "ResultText", "resultText": {"component": "result", "type": "Label"}}]}]}]})");
    MusicManager* music = tw.component<MusicManager>("Music");
    // Unpaused first, so the paused flag checked below can only come from the trigger.
    music->SetGamePaused(false);
    tw.step();
    (tw.component<ResultText>("Result")->*c.trigger)();
    EXPECT_EQ(tw.component<engine::Label>("Result")->text(), c.line);
    EXPECT_EQ(tw->timeScale(), 0) << c.line;
    EXPECT_TRUE(music->isGamePaused()) << c.line;
  }
}

// What the result panels' buttons lead to, after the freeze.
TEST_F(ResultScreenTest, PanelButtonsLeadOn) {
  namespace fs = std::filesystem;
  struct Case {
    bool win;
    const char* button;
    const char* scene;  // active scene after the click
    bool reloads;       // the level's objects were replaced
    bool saves;
  };
  const Case cases[] = {
      {true, "NextLevelButton", "lvl2", true, false},  // on to level 2, the next in the build list
      {true, "MenuButton", "Menu", true, true},
      {false, "RestartButton", "lvl1", true, false},
      {false, "MenuButton", "Menu", true, true},
  };
  for (const Case& c : cases) {
    UserData::ResetForTests();
    TestWorld tw;
    openLevel(tw);
    if (c.win) {
      startAndWin(tw);
      // Outlasts the 4 s run after a victory; a defeat stops time at once and needs no wait.
      tw.seconds(4.5f);
    } else {
      loseNow(tw);
    }
    ASSERT_EQ(tw->timeScale(), 0);
    // Turns false once the old object is destroyed. A restart ends in "lvl1" again, so the scene
    // name alone could not show the reload.
    const engine::ObjectRef oldLevel(tw.findAny("LevelMain"));
    // Removed just before the click, so a file found afterwards was written by the button and not
    // by the result itself.
    fs::remove(UserData::getSaveLocation());
    ASSERT_TRUE(tw.click(c.button)) << c.button;
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), c.scene) << c.button;
    EXPECT_EQ(fs::exists(UserData::getSaveLocation()), c.saves) << c.button;
    EXPECT_EQ(!oldLevel, c.reloads) << c.button;
    if (std::string(c.scene) == "Menu") {
      EXPECT_EQ(tw->timeScale(), 1) << c.button;
    }
  }
}

}  // namespace
