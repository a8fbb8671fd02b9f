#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, by default under the address and
# undefined-behaviour sanitizers (`scripts/test.sh debug` builds without them, faster).
# Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-asan}
./scripts/install-deps.sh
./scripts/build.sh "$preset"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset "$preset" -j "$jobs"
