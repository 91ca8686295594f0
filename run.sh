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
if [ $# -eq 0 ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    set --  # the window, on the menu
  else
    echo "No display available (neither DISPLAY nor WAYLAND_DISPLAY is set): level 1 plays itself headless here instead."
    set -- --headless --level 1 --script tools/scripts/demo_level1.txt
  fi
fi
exec "$BUILD_DIR/wardline" "$@"
