/*
 * Runs shell commands through a pipe and collects their output and exit code, and gives each test
 * of the binary a scratch folder that lasts from SetUp to TearDown.
 */
#include "tests/support/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

CommandOutput runCommand(const std::string& cmd) {
  CommandOutput r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // The pipe is read to its end before pclose, so a long output is neither cut off nor left
  // blocking the command.
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const char* wardlineBinary() { return std::getenv("WARDLINE_BIN"); }

std::string tailOf(const std::string& text, std::size_t n) {
  return text.substr(text.size() > n ? text.size() - n : 0);
}

void BinaryTest::SetUp() {
  const char* bin = wardlineBinary();
  if (!bin) GTEST_SKIP() << "WARDLINE_BIN not set (run through ctest)";
  bin_ = bin;
  dir_ = std::filesystem::temp_directory_path() /
         (prefix_ + "-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void BinaryTest::TearDown() {
  // After a skip dir_ is still empty, as SetUp returned before naming it.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

}  // namespace testing_support
