#!/usr/bin/env bash
# Installs what is missing, configures, builds, and plays. Arguments go to the game; with
# none, the game opens in a window on its menu, or, with no display to show a window on,
# the first level plays itself headless from its start button to the result.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target wardline
HEADLESS_DEMO=(--headless --level 1 --script tools/scripts/battle_level1.txt)
NO_WINDOW_EXIT=3  # wardline's exit code when SDL gives it no window (app/windowed_runner.h)
if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # The window, on the menu; a display that is set but will not give us one (a stale
    # DISPLAY over ssh, a dead X server) gets the headless demo instead.
    status=0
    "$BUILD_DIR/wardline" || status=$?
    if [ "$status" -eq "$NO_WINDOW_EXIT" ]; then
      echo "The window could not be opened on this display: level 1 plays itself headless here instead."
      exec "$BUILD_DIR/wardline" "${HEADLESS_DEMO[@]}"
    fi
    exit "$status"
  fi
  echo "No display available (neither DISPLAY nor WAYLAND_DISPLAY is set): level 1 plays itself headless here instead."
  set -- "${HEADLESS_DEMO[@]}"
fi
exec "$BUILD_DIR/wardline" "$@"
