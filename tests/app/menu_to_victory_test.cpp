// The whole loop a new player makes, through the game binary: the main menu, the level
// select, level 1 with its tutorial, a victory with three stars (a wizard or so lost to
// the boss still leaves all three), and home again, with the progress in the save file.
// tools/scripts/menu_to_victory.txt plays it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDungeon1ProgressByte = 225;

using testing_support::runCommand;
using RunOutput = testing_support::CommandOutput;

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string tail(const std::string& text) { return testing_support::tailOf(text); }

class MenuToVictory : public testing_support::BinaryTest {
 protected:
  MenuToVictory() : BinaryTest("wardline-menu-victory") {}
};

TEST_F(MenuToVictory, FromTheMenuToAThreeStarVictoryAndBackSavesTheProgress) {
  // The real level 1, boss and all, under three seeds.
  for (int seed : {1, 3, 7}) {
    const fs::path data = dir_ / ("data" + std::to_string(seed));
    const std::string cmd = "'" + bin_ + "' --headless --scene Menu --seed " + std::to_string(seed) +
                            " --data-dir '" + data.string() + "' --script '" WARDLINE_ASSET_DIR "/../tools/scripts/menu_to_victory.txt'";
    const RunOutput r = runCommand(cmd);
    ASSERT_EQ(r.code, 0) << "seed " << seed << "\n" << tail(r.out);
    EXPECT_EQ(countOf(r.out, "You Won!"), 1u) << seed;
    EXPECT_EQ(countOf(r.out, "Piip"), 3u) << "three stars, seed " << seed;
    EXPECT_NE(r.out.find("Dungeon 1 level progress set to 1 (level 2 accessible)"), std::string::npos) << seed;
    // Home again: the main menu's first frame lists its buttons after the victory.
    const auto won = r.out.find("You Won!");
    EXPECT_NE(r.out.find("lapset PlayButton", won == std::string::npos ? 0 : won), std::string::npos) << seed;

    std::ifstream in(data / "player.save", std::ios::binary);
    ASSERT_TRUE(in) << "no save file, seed " << seed;
    const std::vector<char> save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(save.size(), kDungeon1ProgressByte) << seed;
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(save[kDungeon1ProgressByte])), 1)
        << "dungeon1progress, seed " << seed;
  }
}

}  // namespace
