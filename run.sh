#!/usr/bin/env bash
# Installs what is missing, configures, builds, and plays. Arguments go to the game; with
# none, the first level plays itself headless from its start button to the result.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target wardline
if [ $# -eq 0 ]; then
  set -- --headless --level 1 --script tools/scripts/demo_level1.txt
fi
exec "$BUILD_DIR/wardline" "$@"
