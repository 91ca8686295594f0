/*
 * Turns the argument words into an Options value or a one-line error, and starts nothing itself.
 * parseCommandLine walks the words once from left to right: a flag with a value consumes the
 * following word through the need lambda, and numbers go through parseNumber. The first error ends
 * the walk. Checks on combinations of flags come after it, because flags may be given in any
 * order. Options may be partly filled when error is set, so a caller has to look at error first.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // from_chars stops at the first character that does not fit without calling it an error, so
  // "12x" is refused only because p falls short of end. Empty text and a value too large for T set
  // ec.
  return ec == std::errc() && p == end;
}

}  // namespace

const char* usage() {
  return "usage: wardline [--headless] [--scene NAME | --level N] [--seed N] [--data-dir DIR]\n"
         "                [--script FILE] [--seconds S] [--assets DIR]\n"
         "       wardline --screenshot FILE [--script FILE] [--scene NAME | --level N] [--seed N]\n"
         "       wardline --check-assets [--assets DIR]\n"
         "  (no --headless) a window (F11 or Alt+Enter: fullscreen; Escape: back)\n"
         "  --headless      no window or sound; fixed 1/60 s frames; log lines on stdout\n"
         "  --screenshot F  headless run (script or --seconds, else one frame), then the last\n"
         "                  frame drawn offscreen at 1080 x 1920 is written to F as PNG\n"
         "  --scene NAME    start in this scene (default: the first scene of the build list)\n"
         "  --level N       start in the scene with this build index (1 to 5 are the levels)\n"
         "  --seed N        seed of the game's random source (default 1)\n"
         "  --data-dir DIR  where the game keeps its files (default: the per-user data directory)\n"
         "  --script FILE   headless: run these commands, then exit (see README)\n"
         "  --seconds S     headless without a script: stop after S seconds of frames\n"
         "  --check-assets  check every scene and template (exit 1 on the first broken file), then\n"
         "                  each scene of the build list against what the game looks up in it\n"
         "                  (exit 1 naming every missing piece)\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // i is the loop's own index, taken by reference: need moves it onto the value, and the loop's
  // ++i then steps past it. The pointer returned points into args.
  auto need = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--check-assets") {
      o.checkAssets = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (auto* v = need(i, a)) o.scene = *v;
    } else if (a == "--level") {
      if (auto* v = need(i, a)) {
        int n = 0;
        // from_chars reads "-1" as a valid int, so the sign needs its own test. 0 is allowed: it
        // is the first scene of the build list.
        if (!parseNumber(*v, n) || n < 0)
          r.error = "--level: '" + *v + "' is not a build index (a whole number, 0 or more)";
        else
          o.level = n;
      }
    } else if (a == "--seed") {
      if (auto* v = need(i, a)) {
        std::uint64_t n = 0;
        if (!parseNumber(*v, n)) r.error = "--seed: '" + *v + "' is not a whole number";
        o.seed = n;
      }
    } else if (a == "--seconds") {
      if (auto* v = need(i, a)) {
        float s = 0;
        // from_chars also reads the words inf and nan as floats. inf passes s > 0 and is stopped
        // by isfinite; nan fails the comparison, so the negated form catches it.
        if (!parseNumber(*v, s) || !(s > 0) || !std::isfinite(s))
          r.error = "--seconds: '" + *v + "' is not a positive number";
        o.seconds = s;
      }
    } else if (a == "--data-dir") {
      if (auto* v = need(i, a)) o.dataDir = *v;
    } else if (a == "--script") {
      if (auto* v = need(i, a)) o.script = *v;
    } else if (a == "--screenshot") {
      if (auto* v = need(i, a)) o.screenshot = *v;
    } else if (a == "--assets") {
      if (auto* v = need(i, a)) o.assetDir = *v;
    } else {
      r.error = "unknown argument '" + a + "'";
    }
  }
  // o.level asks whether a value is present, not whether it is non-zero, so --level 0 together
  // with --scene is refused too.
  if (r.error.empty() && !o.scene.empty() && o.level) r.error = "give --scene or --level, not both";
  // A screenshot is a headless run, so it may take a script. With --check-assets the script is
  // accepted and left unread, as main returns from the check first.
  if (r.error.empty() && !o.script.empty() && !o.headless && !o.checkAssets && o.screenshot.empty())
    r.error = "--script needs --headless (or --screenshot)";
  return r;
}

}  // namespace app
