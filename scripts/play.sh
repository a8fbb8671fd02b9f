#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is a
# display, headless otherwise, with the stages in the order of the stage table (--progression).
# Extra arguments go to the game (see: skillet --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The release build of the game alone: full speed, without building the benchmarks.
./scripts/build.sh release skillet
# The game runs as a child, not by exec: its start-up figure counts from the kernel's start of its
# own process, which an exec would date back to this script's, before the install and the build.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./build/release/app/skillet --progression "$@"
else
  ./build/release/app/skillet --progression --headless --frames 600 "$@"
fi
