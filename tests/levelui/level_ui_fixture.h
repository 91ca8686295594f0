#pragma once
#include "tests/support/game_state.h"
// The interface tests play on the real first level: its HUD, its result screen with the
// stars, its pause menu and start dialog. Helpers open, start, win and lose it the way the
// game does, and read labels and sounds by the names the scene gives them.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/battle/level_main.h"
#include "game/player/user_data.h"
#include "game/ui/star_rating.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "tests/support/test_world.h"

namespace levelui_test {

using testing_support::TestWorld;

inline LevelMain* levelOf(TestWorld& tw) { return tw.component<LevelMain>("LevelMain"); }

// Opens lvl1 and runs its first frame, so every first tick has run (time stands still).
inline void openLevel(TestWorld& tw) {
  tw.loadScene("lvl1");
  tw.step();
}

// Level 1's scene under a name outside the build list, so it plays like a later level: the
// controller switches the first level's tutorial on only at build index 1, and the tutorial
// takes the field manager away while it talks.
inline void openAsLaterLevel(TestWorld& tw) {
  std::ifstream in(std::string(WARDLINE_ASSET_DIR) + "/Scenes/lvl1.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  const std::string name = "\"name\": \"lvl1\"";
  const auto at = json.find(name);
  ASSERT_NE(at, std::string::npos);
  json.replace(at, name.size(), "\"name\": \"later level\"");
  tw.loadSceneJson(json, "lvl1 as a later level");
  ASSERT_EQ(tw->activeSceneBuildIndex(), -1);
  tw.step();
}

// The text of the active label tagged `tag`, or "<none>".
inline std::string labelText(TestWorld& tw, std::string_view tag) {
  engine::SceneObject* o = tw.findTag(tag);
  engine::Label* label = o ? o->getComponent<engine::Label>() : nullptr;
  return label ? label->text() : "<none>";
}

// The audio source on the object of that name (active or not), or null.
inline engine::AudioSource* sourceNamed(TestWorld& tw, std::string_view name) {
  return tw.component<engine::AudioSource>(name);
}

inline bool activeNamed(TestWorld& tw, std::string_view name) {
  engine::SceneObject* o = tw.findAny(name);
  return o && o->activeInHierarchy();
}

// Empties the containers the victory test looks at; they go at the end of the next frame.
inline void clearLastWaves(TestWorld& tw) {
  for (const char* name : {"LastWave", "BossWave"})
    for (engine::SceneObject* enemy : tw.findAny(name)->children()) enemy->destroy();
}

// Presses start with the last waves already going, so the level is won on the frame after
// time has started to run, before the controller switches the tutorial on (which would hold
// the controller). Returns the game time of the victory.
inline float startAndWin(TestWorld& tw) {
  clearLastWaves(tw);
  EXPECT_TRUE(tw.click("StartLevelButton"));
  EXPECT_EQ(tw->timeScale(), 1);
  tw.step();
  EXPECT_TRUE(tw.logged("You Won!"));
  return tw->time();
}

// Starts the level and lets time run into the preparation.
inline void startLevel(TestWorld& tw) {
  ASSERT_TRUE(tw.click("StartLevelButton"));
  ASSERT_EQ(tw->timeScale(), 1);
  tw.seconds(1);
}

// Clicks a button the way a finger does, which stays down for more than a frame: the
// frame after the click lets the buttons of a page just shown bind their actions (they do
// that in their first tick, which comes after the frame's clicks). False when the button is
// not on screen.
inline bool press(TestWorld& tw, std::string_view button) {
  if (!tw.click(button)) return false;
  tw.step();
  return true;
}

// The back key, then a frame for the pause panel's buttons to bind.
inline void backKey(TestWorld& tw) {
  tw.pressEscape();
  tw.step();
}

// The Summoner goes; the controller sees the defeat on the next frame, and the panel's
// buttons bind their actions in the frame after that.
inline void loseNow(TestWorld& tw) {
  tw.findTag("Player")->destroy();
  tw.step(3);
  ASSERT_TRUE(tw.logged("You Lost!"));
}

// Presses start as the Summoner goes: time runs for one frame, then the defeat (before the
// tutorial could hold the controller).
inline void startAndLose(TestWorld& tw) {
  tw.findTag("Player")->destroy();
  ASSERT_TRUE(tw.click("StartLevelButton"));
  ASSERT_EQ(tw->timeScale(), 1);
  ASSERT_FALSE(tw.logged("You Lost!"));
  tw.step();
  ASSERT_TRUE(tw.logged("You Lost!"));
}

using LevelUiTest = testing_support::GameStateTest;

}  // namespace levelui_test
