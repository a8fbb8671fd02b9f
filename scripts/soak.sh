#!/usr/bin/env bash
# The soak run of the whole game for many stages (default 1,000), headless, in a release build:
# random service faults from a fixed seed; every stage must reach its next load, live objects
# must not grow and resident memory at the last stage must stay within 2 MB of stage 10.
# Prints the stages, the total time and the resident and peak memory.
# Usage: scripts/soak.sh [STAGES]
set -euo pipefail
cd "$(dirname "$0")/.."
stages=${1:-1000}
cmake --preset release >/dev/null
cmake --build --preset release --target game_tests -j"${SKILLET_JOBS:-$(nproc)}" >/dev/null
SKILLET_SOAK_STAGES="$stages" ./build/release/tests/game_tests --gtest_filter='SoakTest.*' --gtest_brief=1
