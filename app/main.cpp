// Wardline: the command line picks what runs (an asset check, a window, a headless run, a
// screenshot) and the backend.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#ifdef WARDLINE_HAVE_SDL
#include "app/windowed_runner.h"
#endif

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
#ifdef WARDLINE_HAVE_SDL
  if (!o.screenshot.empty()) return app::runScreenshot(o);
  if (!o.headless) return app::runWindowed(o);
#else
  // Built without SDL2: the headless game is all there is.
  if (!o.screenshot.empty() || !o.headless) {
    std::fprintf(stderr, "wardline: this build has no window (SDL2 was not found); run with --headless\n");
    return 2;
  }
#endif
  return app::runHeadless(o);
}
