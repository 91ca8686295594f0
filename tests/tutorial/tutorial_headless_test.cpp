// The game binary, headless, walking level 1's tutorial from its script.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"

namespace {

namespace fs = std::filesystem;

// The words after the number close it, so a search for phase 1 does not match phases 10 to 16.
std::string phaseLine(int n) { return "Running phase " + std::to_string(n) + " of tutorial"; }

TEST(TutorialHeadless, TheScriptWalksTheSixteenPhasesInOrder) {
  const char* bin = testing_support::wardlineBinary();
  if (!bin) GTEST_SKIP() << "WARDLINE_BIN not set (run through ctest)";
  const fs::path data = fs::temp_directory_path() / ("wardline-tutorial-" + std::to_string(::getpid()));
  for (int seed : {2, 5}) {
    // Each seed starts without the folder, so nothing the first run saved can change the second.
    fs::remove_all(data);
    std::string cmd = std::string("'") + bin + "' --headless --level 1 --seed " + std::to_string(seed) +
                      " --script " WARDLINE_ASSET_DIR "/../tools/scripts/tutorial_level1.txt --data-dir '" +
                      data.string() + "'";
    const testing_support::CommandOutput r = testing_support::runCommand(cmd);
    const std::string& out = r.out;
    ASSERT_EQ(r.code, 0) << testing_support::tailOf(out, 3000);
    // Holds where the phase before was found; each phase must appear exactly once and no earlier
    // than that.
    std::size_t previous = 0;
    for (int n = 1; n <= 16; ++n) {
      const std::string line = phaseLine(n) + "\n";
      const std::size_t at = out.find(line);
      ASSERT_NE(at, std::string::npos) << seed << ": " << n;
      EXPECT_EQ(out.find(line, at + 1), std::string::npos) << seed << ": phase " << n << " twice";
      EXPECT_GE(at, previous) << seed << ": " << n;
      previous = at;
    }
    // The two lines must be adjacent: phase 1 is reported directly after the first slime's line.
    EXPECT_NE(out.find("FirstWave Slime 1 (SceneObject)\n" + phaseLine(1)), std::string::npos) << seed;
    // After the loop previous is the place of phase 16, and find gives the first placement in the
    // log, so a wizard placed any earlier fails the test.
    const std::size_t placed = out.find("Placed Arcane Wizard");
    EXPECT_TRUE(placed != std::string::npos && placed > previous) << seed << ": the player's own summon comes after";
  }
  fs::remove_all(data);
}

}  // namespace
