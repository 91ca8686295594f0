// The game binary, headless, on the real level: scripts drive it, exit codes tell the outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

using RunOutput = testing_support::CommandOutput;

// Runs the game binary through a command line and judges each run by its exit code and the text it
// printed. A test may write a script with script(), pass the returned path inside the arguments to
// run(), and then search the output for log lines. run() adds the binary and a data directory
// under dir_, so runs within one test share that directory.
class HeadlessApp : public testing_support::BinaryTest {
 protected:
  HeadlessApp() : BinaryTest("wardline-app") {}
  std::string script(const std::string& text) {
    // The counter keeps script0.txt, script1.txt and so on apart. The exit code table writes four
    // scripts before the first run, so with one fixed name they would all hold the last text.
    fs::path p = dir_ / ("script" + std::to_string(scripts_++) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(p) << text;
    return p.string();
  }
  RunOutput run(const std::string& args) {
    return testing_support::runCommand("'" + bin_ + "' " + args + " --data-dir '" + (dir_ / "data").string() + "'");
  }
  int scripts_ = 0;
};

TEST_F(HeadlessApp, LevelOneStartsPreparesAndReleasesItsFirstWave) {
  std::string s = script(
      "frames 2\n"
      "expect \"First Enemy: \"\n"
      "click StartLevelButton\n"
      // The tutorial holds the level until its first four messages are tapped away.
      "until \"Running phase 1 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 2 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 3 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 4 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Preparation is over, get ready!\" 10\n");
  RunOutput r = run("--headless --level 1 --seed 3 --script " + s);
  EXPECT_EQ(r.code, 0) << r.out;
  auto first = r.out.find("First Enemy: ");
  auto prep = r.out.find("Preparation is over, get ready!");
  // npos is the largest size_t, so without these stops a missing preparation line would pass the
  // order check below.
  ASSERT_NE(first, std::string::npos) << r.out;
  ASSERT_NE(prep, std::string::npos) << r.out;
  EXPECT_LT(first, prep);
}

TEST_F(HeadlessApp, TheBattlePlaysOutToItsEnd) {
  // Wizards placed through the HUD and taps; enemies walk, shots fly, the boss runs its cycle.
  RunOutput r = run("--headless --level 1 --seed 2 --script " WARDLINE_ASSET_DIR "/../tools/scripts/battle_level1.txt");
  // Prints only the last 3000 characters. The size test keeps the unsigned subtraction from
  // wrapping on short output; 5000 characters print from 2000 on.
  ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  for (const char* line : {"Placed Arcane Wizard", "Placed Mana Generator", "Took damage: ", " Died.",
                           "Added mana via generator", "Mama Summoning", "Mama Casting", "Mama Stomping",
                           "Jumping from: ", "analyticsResult: Ok"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  // Either outcome passes: the battle has to finish, whoever wins it.
  EXPECT_TRUE(r.out.find("You Won!") != std::string::npos || r.out.find("You Lost!") != std::string::npos);
}

TEST_F(HeadlessApp, SameSeedSameLog) {
  std::string s = script("frames 2\nclick StartLevelButton\nseconds 20\n");
  RunOutput a = run("--headless --level 1 --seed 9 --script " + s);
  RunOutput b = run("--headless --level 1 --seed 9 --script " + s);
  EXPECT_EQ(a.code, 0) << a.out;
  // Compares the whole output, so a clock time or a pointer value in the log would break this.
  EXPECT_EQ(a.out, b.out);
}

TEST_F(HeadlessApp, ExitCodesTellWhatWentWrong) {
  struct Case {
    std::string args;
    // 1 when a valid script step fails, 2 when an option or the script itself cannot be used.
    int code;
    std::string says;
  } cases[] = {
      {"--headless --level 1 --script " + script("until \"never said\" 1\n"), 1, "line 1: until \"never said\""},
      {"--headless --level 1 --script " + script("expect \"You Won!\"\n"), 1, "expect \"You Won!\": not logged"},
      {"--headless --level 1 --script " + script("frames 1\nclick NoSuchButton\n"), 1, "line 2: click NoSuchButton"},
      {"--headless --level 1 --script " + script("frames 1\nwalk 3\n"), 2, "line 2: unknown command 'walk'"},
      {"--headless --level 99", 2, "--level 99: no scene has that build index"},
      {"--headless --scene Nowhere", 2, "--scene Nowhere"},
      {"--headless --seed banana", 2, "--seed: 'banana' is not a whole number"},
      {"--headless --script /no/such/file", 2, "cannot read /no/such/file"},
  };
  for (auto& c : cases) {
    RunOutput r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
