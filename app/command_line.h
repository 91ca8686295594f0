#pragma once
// The game's command line. Every bad argument is a one-line error (exit code 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool checkAssets = false;
  bool help = false;
  std::string scene;           // --scene NAME
  std::optional<int> level;    // --level N (build index)
  std::uint64_t seed = 1;      // --seed N
  std::string dataDir;         // --data-dir DIR ("" = the platform's per-user directory)
  std::string script;          // --script FILE
  std::string assetDir;        // --assets DIR ("" = the built-in assets folder)
  std::string screenshot;      // --screenshot FILE: the last frame of a headless run, as PNG
  std::optional<float> seconds;  // --seconds S: stop after S seconds of frames (no script)
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: print it and exit 2
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
