// The pause menu of level 1: the back key, what pausing holds (time, music, the selected
// wizard), when it refuses, its pages, the start dialog's two-stage close, the next level,
// and leaving or restarting from it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/effects/close_window_effect.h"
#include "game/ui/music_manager.h"
#include "game/ui/pause_menu.h"
#include "game/ui/sound_option_manager.h"
#include "platform/audio/mixer.h"
#include "platform/render/animator.h"
#include "tests/levelui/level_ui_fixture.h"

using namespace levelui_test;

namespace {

// Drives the pause menu with the back key, button clicks and direct calls, then checks the time
// scale, the pause flag, the active pages and the sounds. Most tests open the level, start it and
// pause it before they act. A page just shown needs a frame before its buttons respond, which is
// why press and backKey step while a bare click does not. The sound switches are static and
// outlive a TestWorld, so they are reset around each test.
class PauseMenuTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    SoundOptionManager::ResetForTests();
  }
  // Undoes SetUp in reverse order. The options test leaves both switches off, and without this
  // reset that would carry over into whatever test runs next in the process.
  void TearDown() override {
    SoundOptionManager::ResetForTests();
    LevelUiTest::TearDown();
  }
};

// Looked up afresh on each call, so after a scene load it gives the new scene's menu and not a
// stale pointer.
PauseMenu* pauseOf(TestWorld& tw) { return tw.component<PauseMenu>("PauseMenu"); }
engine::AudioSource* levelMusic(TestWorld& tw) {
  return tw.findTag("MusicManager")->getComponent<MusicManager>()->levelMusicSource.get();
}

TEST_F(PauseMenuTest, BackKeyTwicePausesThenResumesTimeAndMusic) {
  TestWorld tw;
  openLevel(tw);
  startLevel(tw);
  engine::AudioSource* music = levelMusic(tw);
  ASSERT_TRUE(music->isPlaying()) << "the start dialog let the level music go";
  // Collects the time scale at the start, after the first key and after the second; the whole run
  // is compared at the end as 1, 0, 1.
  std::vector<float> scales{tw->timeScale()};

  tw.pressEscape();
  scales.push_back(tw->timeScale());
  EXPECT_TRUE(pauseOf(tw)->GameIsPaused);
  EXPECT_TRUE(activeNamed(tw, "PausePanel"));
  EXPECT_TRUE(activeNamed(tw, "MainPage"));
  EXPECT_TRUE(sourceNamed(tw, "Open menu")->isPlaying());
  tw.step();
  EXPECT_TRUE(music->isPaused());
  const float heldAt = music->time();
  tw.step(30);
  EXPECT_EQ(music->time(), heldAt) << "held, not running on under the menu";

  tw.pressEscape();
  scales.push_back(tw->timeScale());
  EXPECT_FALSE(pauseOf(tw)->GameIsPaused);
  EXPECT_FALSE(activeNamed(tw, "PausePanel"));
  EXPECT_TRUE(sourceNamed(tw, "Close menu")->isPlaying());
  tw.step();
  EXPECT_TRUE(music->isPlaying());
  // A track restarted from the beginning would fall below heldAt, which was taken after a second
  // of play.
  EXPECT_GT(music->time(), heldAt);
  EXPECT_LT(music->time(), heldAt + 0.1f) << "carried on from where it was held";

  EXPECT_EQ(scales, (std::vector<float>{1, 0, 1}));
  EXPECT_FALSE(tw.logged("Game is already paused."));
}

TEST_F(PauseMenuTest, BackKeyWhileTimeStandsStillForAnotherReasonOnlyLogs) {
  struct Case {
    const char* when;
    // A plain function pointer is enough because the lambdas capture nothing; each brings a new
    // world to a state where the time scale is 0.
    void (*reach)(TestWorld&);
  };
  const Case cases[] = {
      {"before the start", [](TestWorld&) {}},
      {"after a defeat", [](TestWorld& tw) { loseNow(tw); }},
      {"4 s after a victory", [](TestWorld& tw) {
         startAndWin(tw);
         tw.seconds(4.2f);
       }},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    openLevel(tw);
    c.reach(tw);
    ASSERT_EQ(tw->timeScale(), 0) << c.when;
    // Drops what reaching the state logged, so the count of 1 belongs to this key press alone.
    tw.clearLog();
    tw.pressEscape();
    EXPECT_EQ(tw.count("Game is already paused."), 1u) << c.when;
    EXPECT_FALSE(activeNamed(tw, "PausePanel")) << c.when;
    // Time is at 0 here too, but the flag stays false: it tells the menu's own pause from other
    // stops.
    EXPECT_FALSE(pauseOf(tw)->GameIsPaused) << c.when;
    EXPECT_FALSE(sourceNamed(tw, "Open menu")->isPlaying()) << c.when;
    EXPECT_EQ(tw->timeScale(), 0) << c.when;
  }
}

TEST_F(PauseMenuTest, PausingDropsTheSelectedWizard) {
  TestWorld tw;
  // On the real first level the tutorial would take the field manager away once time runs, and the
  // taps below need it.
  openAsLaterLevel(tw);
  startLevel(tw);
  const engine::Vec3 cell{0.5f, 0, -2.5f};
  ASSERT_TRUE(tw.click("SelectArcane"));
  // The extra frame in press binds the panel's buttons; without it the click on ResumeButton would
  // find no action.
  ASSERT_TRUE(press(tw, "PauseButton"));
  ASSERT_TRUE(pauseOf(tw)->GameIsPaused);
  ASSERT_TRUE(press(tw, "ResumeButton"));
  ASSERT_EQ(tw->timeScale(), 1);
  const float mana = levelOf(tw)->GetCurrentMana();
  tw.tapWorld(cell);
  EXPECT_FALSE(tw.logged("Placed Arcane Wizard"));
  EXPECT_EQ(levelOf(tw)->GetCurrentMana(), mana);
  // Selected again, the same tap summons.
  ASSERT_TRUE(tw.click("SelectArcane"));
  // The same cell as before, so the earlier tap failed for want of a selection and not because of
  // the place.
  tw.tapWorld(cell);
  EXPECT_TRUE(tw.logged("Placed Arcane Wizard"));
}

TEST_F(PauseMenuTest, StartDialogGoesPointEightSecondsOfGameTimeAfterItStartsClosing) {
  TestWorld tw;
  openLevel(tw);
  engine::SceneObject* dialog = tw.findTag("StartingWindowPanel");
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->getComponent<CloseWindowEffect>(), nullptr);
  engine::Animator* animator = dialog->getComponent<engine::Animator>();
  ASSERT_TRUE(levelMusic(tw)->isPaused() || !levelMusic(tw)->isPlaying());

  // Closed while time still stands: the animation starts, the dialog waits for game time.
  pauseOf(tw)->CloseStartDialog();
  EXPECT_EQ(animator->triggerCount("Close"), 1);
  EXPECT_TRUE(sourceNamed(tw, "Menu tap sound")->isPlaying());
  // These 120 frames add no game time, so the 0.8 s wait does not advance however many are run.
  tw.step(120);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(levelMusic(tw)->isPlaying()) << "the music is let go at once";

  // Called directly, since the start button would also close the dialog a second time.
  levelOf(tw)->StartGame();
  tw.step();
  ASSERT_EQ(tw->timeScale(), 1);
  // 0.75 s falls short of the 0.8 s wait; the further 0.1 s below takes it past.
  tw.seconds(0.75f);
  EXPECT_TRUE(dialog->activeSelf());
  tw.seconds(0.1f);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(PauseMenuTest, TheStartButtonStartsTheLevelAndClosesItsDialog) {
  TestWorld tw;
  openLevel(tw);
  ASSERT_TRUE(tw.click("StartLevelButton"));
  EXPECT_TRUE(levelOf(tw)->gameIsStarted);
  EXPECT_EQ(tw.findTag("StartingWindowPanel")->getComponent<engine::Animator>()->triggerCount("Close"), 1);
  tw.seconds(0.9f);
  EXPECT_FALSE(activeNamed(tw, "StartingWindow"));
  EXPECT_EQ(levelOf(tw)->GetPhase(), LevelMain::GamePhase::preparation);
}

TEST_F(PauseMenuTest, PagesTurnWithATap) {
  TestWorld tw;
  openLevel(tw);
  startLevel(tw);
  backKey(tw);
  ASSERT_TRUE(pauseOf(tw)->GameIsPaused);
  const char* pages[] = {"MainPage", "OptionsPage", "ConfirmQuitWindow", "ConfirmRestartWindow"};
  struct Step {
    const char* button;
    const char* shows;
  };
  // The steps form a chain: each button is on the page the step before it left showing, beginning
  // with MainPage. Reordering them would press buttons that are not on screen.
  const Step steps[] = {
      {"OptionsButton", "OptionsPage"}, {"BackButton", "MainPage"},
      {"MenuButton", "ConfirmQuitWindow"}, {"CancelButton", "MainPage"},
      {"RestartButton", "ConfirmRestartWindow"}, {"CancelButton", "MainPage"},
  };
  engine::AudioSource* tap = sourceNamed(tw, "Menu tap sound");
  for (const Step& s : steps) {
    // Silenced first, so a sound playing after the press must come from that press and not from
    // the previous step.
    tap->stop();
    ASSERT_TRUE(press(tw, s.button)) << s.button;
    // Checks all four pages each time, so a page left open beneath the new one fails as well. The
    // std::string makes == compare the text; two const char* would compare addresses.
    for (const char* page : pages) EXPECT_EQ(activeNamed(tw, page), std::string(page) == s.shows) << s.button << ": " << page;
    EXPECT_TRUE(tap->isPlaying()) << s.button;
  }
  EXPECT_EQ(tw->timeScale(), 0) << "turning pages keeps the game paused";
}

TEST_F(PauseMenuTest, OptionsPageFlipsTheSharedSwitches) {
  TestWorld tw;
  openLevel(tw);
  startLevel(tw);
  backKey(tw);
  ASSERT_TRUE(press(tw, "OptionsButton"));  // the page's first tick binds its toggles
  ASSERT_TRUE(tw.click("SFXToggle"));
  EXPECT_FALSE(SoundOptionManager::isSFXOn);
  ASSERT_TRUE(tw.click("MusicToggle"));
  EXPECT_FALSE(SoundOptionManager::isMusicOn);
  engine::SceneObject* mixer = tw.findAny("Mixer");
  ASSERT_NE(mixer, nullptr);
  // Each switch was flipped once from the reset state, so both are off and the mixer must be on
  // the snapshot that mutes both.
  EXPECT_EQ(mixer->getComponent<engine::AudioMixer>()->currentSnapshot(), tw.component<engine::MixerSnapshot>("BothMute"));
}

TEST_F(PauseMenuTest, QuittingFromThePauseMenuSavesAndTheMenuRunsAtFullSpeed) {
  namespace fs = std::filesystem;
  TestWorld tw;
  openLevel(tw);
  startLevel(tw);
  // Takes the stock from 5 to 4, so the value checked in the menu differs from the one the test
  // began with.
  ASSERT_TRUE(UserData::removeTeleports(1));
  backKey(tw);
  // No save file exists up to here, so the one found later was written by quitting.
  ASSERT_FALSE(fs::exists(UserData::getSaveLocation()));
  ASSERT_TRUE(press(tw, "MenuButton"));
  ASSERT_TRUE(tw.click("ConfirmButton"));
  EXPECT_EQ(tw->activeSceneName(), "Menu");
  EXPECT_EQ(tw->timeScale(), 1);
  EXPECT_TRUE(fs::exists(UserData::getSaveLocation()));
  EXPECT_EQ(UserData::getTeleports(), 4) << "what was written is read back by the menu";
  tw.seconds(1);
  EXPECT_GT(tw->time(), 1.0f);
}

TEST_F(PauseMenuTest, RestartingReloadsTheLevelAndSpendsNothingBack) {
  namespace fs = std::filesystem;
  TestWorld tw;
  openLevel(tw);
  // Before the start, while the field is the player's (the tutorial takes it later).
  ASSERT_TRUE(tw.click("ManaGeneratorButton"));
  tw.tapWorld({0.5f, 0, -3.5f});
  ASSERT_TRUE(tw.logged("Placed Mana Generator"));
  ASSERT_EQ(UserData::getManaGens(), 4);
  startLevel(tw);
  // An ObjectRef turns false when its object is destroyed, where a raw pointer would dangle and
  // could not be tested.
  const engine::ObjectRef oldLevel(tw.findAny("LevelMain"));

  backKey(tw);
  ASSERT_TRUE(press(tw, "RestartButton"));
  ASSERT_TRUE(tw.click("ConfirmButton"));
  ASSERT_FALSE(oldLevel) << "the level's objects were replaced";
  EXPECT_EQ(tw->activeSceneName(), "lvl1");
  tw.step();
  EXPECT_EQ(levelOf(tw)->GetPhase(), LevelMain::GamePhase::startPhase);
  EXPECT_EQ(tw->timeScale(), 0) << "the reloaded level stops time itself";
  EXPECT_TRUE(tw->findAllWithTag("Tower").empty());
  // The generator placed before the restart is gone from the field, yet the stock stays at 4 and
  // does not return to 5.
  EXPECT_EQ(UserData::getManaGens(), 4);
  EXPECT_EQ(labelText(tw, "ManaGenText"), "4 / 10");
  EXPECT_FALSE(pauseOf(tw)->GameIsPaused);
  // Unlike quitting, restarting writes no save file.
  EXPECT_FALSE(fs::exists(UserData::getSaveLocation()));
}

TEST_F(PauseMenuTest, NextLevelLoadsTheFollowingBuildIndexIfThereIsOne) {
  namespace fs = std::filesystem;
  // Our own folder: other builds may run this suite at the same time.
  const fs::path root = fs::temp_directory_path() / ("wardline-levelui-next-" + std::to_string(::getpid()));
  fs::create_directories(root / "Scenes");
  // The temporary stream closes at the end of the statement, so each file is complete on disk
  // before a world reads it.
  auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(root / "build.json", R"({"scenes": ["Menu", "first", "second"]})");
  for (const char* name : {"first", "second"})
    write(root / "Scenes" / (std::string(name) + ".json"),
          std::string(R"({"name": ")") + name + R"(", "objects": [{"name": "PauseMenu", "components": [{"type": "PauseMenu"}]}]})");
  struct Case {
    const char* from;
    const char* lands;
  };
  // In the build list "first" is index 1 and "second" index 2. From "first" the next index exists;
  // from "second" index 3 does not, so the scene must stay.
  for (const Case& c : {Case{"first", "second"}, Case{"second", "second"}}) {
    TestWorld tw(1, root.string());
    tw.loadScene(c.from);
    tw.step();
    const engine::ObjectRef before(tw.findAny("PauseMenu"));
    pauseOf(tw)->LoadNextLevel();
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), c.lands) << c.from;
    // The reference goes dead only if the scene was replaced. From "second" it must still be
    // alive, which the scene name alone could not show, as a reload would give the same name.
    EXPECT_EQ(!before, std::string(c.from) != c.lands) << c.from << ": reloaded only for a real next level";
  }
  // The checks in the loop are EXPECTs, which do not return, so a failed case still reaches this
  // cleanup.
  fs::remove_all(root);
}

}  // namespace
