#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is a
# display, headless otherwise (scripts/play-headless.sh: the bot plays a few stages and a
# summary ends the run), with the stages in the order of the stage table (--progression).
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
  # Consent given by its taps, a few stages played by the bot, a screenshot and a summary.
  ./scripts/play-headless.sh ./build/release/app/skillet build/play "$@"
fi
