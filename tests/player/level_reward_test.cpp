// What winning each level of the first dungeon grants, and only the first time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/level_reward.h"
#include "game/player/user_data.h"
#include "tests/player/player_fixture.h"

using player_test::Values;

namespace {

// Claims the reward of a level by loading a scene that holds just a LevelReward, then compares the
// stored values and the log lines. The scene's name decides the level, looked up against the build
// list that levelAssets writes into the test's own directory. Progress lives in the static
// UserData store rather than in the world, so it has to be in place before Claim runs.
class LevelRewardTest : public player_test::PlayerTest {
 protected:
  // An asset root whose build list holds all five levels (build indices 1 to 5).
  std::string levelAssets() {
    const auto root = dir() / "assets";
    player_test::fs::create_directories(root);
    player_test::writeBytes(root / "build.json", R"({"scenes": ["Menu", "lvl1", "lvl2", "lvl3", "lvl4", "lvl5"]})");
    return root.string();
  }
};

std::string levelScene(const std::string& name) {
  return R"({"name": ")" + name + R"(", "objects": [{"name": "LevelMain", "components": [{"type": "LevelReward"}]}]})";
}

TEST_F(LevelRewardTest, EachLevelGrantsItsRewardOnlyOnce) {
  struct Case {
    const char* scene;
    int progress;
    Values after;
    std::vector<std::string> lines;
  };
  // Each row gives the scene, the progress before the claim, then the values and log lines after
  // it. Values run gems, teleports, manaGens, progress, arcane, fire, ice, lightning. So lvl2 from
  // progress 1 ends at 2 with fire on, while lvl2 from 3 stays at 3 with fire still off: the
  // unlock hangs on progress, not on the missing flag.
  const Case cases[] = {
      {"lvl1", 0, {500, 5, 5, 1, true, false, false, false}, {"Dungeon 1 level progress set to 1 (level 2 accessible)"}},
      {"lvl1", 1, {500, 5, 5, 1, true, false, false, false}, {}},
      {"lvl2", 1, {500, 5, 5, 2, true, true, false, false},
       {"Dungeon 1 level progress set to 2 (level 3 accessible)", "Fire wizard unlocked"}},
      {"lvl2", 3, {500, 5, 5, 3, true, false, false, false}, {}},
      {"lvl3", 2, {500, 5, 5, 3, true, false, true, false},
       {"Dungeon 1 level progress set to 3 (level 4 accessible)", "Ice wizard unlocked"}},
      {"lvl4", 3, {500, 5, 5, 4, true, false, false, true},
       {"Dungeon 1 level progress set to 4 (level 5 accessible)", "Lightning wizard unlocked"}},
      // A rewarded level never lowers the progress of a player who has gone further.
      {"lvl4", 4, {500, 5, 5, 4, true, false, false, false}, {}},
      {"lvl5", 4, {500, 5, 5, 4, true, false, false, false}, {}},
      {"Menu", 0, {500, 5, 5, 0, true, false, false, false}, {}},
      {"practice", 0, {500, 5, 5, 0, true, false, false, false}, {}},
  };
  testing_support::TestWorld levels(1, levelAssets(), dir().string());
  for (const Case& c : cases) {
    // One world serves all the rows, so without this reset a wizard unlocked by one row would show
    // up in the next.
    UserData::ResetForTests();
    UserData::SetDungeon1Progress(c.progress);
    levels.loadSceneJson(levelScene(c.scene));
    // Drops what loading logged, leaving only Claim's own lines to compare.
    levels.clearLog();
    levels.component<LevelReward>("LevelMain")->Claim();
    EXPECT_TRUE(Values::now() == c.after) << c.scene << " from progress " << c.progress;
    EXPECT_EQ(levels.lines(), c.lines) << c.scene << " from progress " << c.progress;
  }
}

TEST_F(LevelRewardTest, WinningLevelOneAgainChangesNothing) {
  testing_support::TestWorld levels(1, levelAssets(), dir().string());
  levels.loadSceneJson(levelScene("lvl1"));
  levels.component<LevelReward>("LevelMain")->Claim();
  // Without this, a first claim that did nothing would let the checks on the second pass for the
  // wrong reason.
  ASSERT_EQ(UserData::getDungeon1Progress(), 1);
  levels.clearLog();
  levels.component<LevelReward>("LevelMain")->Claim();
  EXPECT_EQ(UserData::getDungeon1Progress(), 1);
  EXPECT_TRUE(levels.lines().empty());
}

}  // namespace
