#pragma once
// The game in a window (SDL2), and the offscreen screenshot. Only in builds with SDL.
#include "app/command_line.h"

namespace app {

// runWindowed's exit code when SDL gives no window or renderer: run.sh then plays headless.
constexpr int kNoWindowExitCode = 3;

// Real-time frames in a window until it is closed or the game quits. The log goes to stdout
// and to wardline.log in the data directory (SDL's per-user folder unless --data-dir).
int runWindowed(const Options& options);
// A headless run (the script, --seconds, or one frame), then the last frame drawn by the
// SDL backend offscreen and written as PNG to options.screenshot.
int runScreenshot(const Options& options);

}  // namespace app
