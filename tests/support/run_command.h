#pragma once
// Running the game binary (or any command) from a test: its exit code and what it printed.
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

}  // namespace testing_support
