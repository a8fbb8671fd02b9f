#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is a
# display, headless otherwise. Extra arguments go to the game (see: skillet --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The release build of the game alone: full speed, without building the benchmarks.
./scripts/build.sh release skillet
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/skillet "$@"
else
  exec ./build/release/app/skillet --headless --frames 600 "$@"
fi
