#pragma once
// Running the game binary (or any command) from a test: its exit code and what it printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

struct CommandOutput {
  int code = -1;    // the exit code; -1 when the command could not run or was killed
  std::string out;  // stdout and stderr together
};

// Runs `cmd` through the shell with stderr folded into stdout.
CommandOutput runCommand(const std::string& cmd);

// The game binary ctest hands to the tests (WARDLINE_BIN), or null when run outside ctest.
const char* wardlineBinary();

// The last `n` characters of a long output, for failure messages.
std::string tailOf(const std::string& text, std::size_t n = 4000);

// A test of the game binary: skipped outside ctest, with a fresh scratch folder of its own
// (named after the prefix, the process and the test) removed afterwards.
class BinaryTest : public ::testing::Test {
 protected:
  explicit BinaryTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override;
  void TearDown() override;

  std::string bin_;
  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace testing_support
