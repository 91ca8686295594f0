// Wardline: the command line picks what runs (an asset check, a headless run) and the backend.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "wardline: %s\n%s", parsed.error.c_str(), app::usage());
    return 2;
  }
  const app::Options& o = parsed.options;
  if (o.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  if (o.checkAssets) return app::runCheckAssets(o);
  if (!o.headless) {
    // The windowed front end is not part of this build yet; the headless game is.
    std::fprintf(stderr, "wardline: this build has no window yet; run with --headless\n");
    return 2;
  }
  return app::runHeadless(o);
}
