#!/usr/bin/env bash
# Frame times of the windowed game on a small machine: a consented `--autoplay` run of stage 2
# for STEPS steps on four cores (`taskset -c 0-3`, `LP_NUM_THREADS=4` for llvmpipe), RUNS times,
# taking turns with the bare window example (a cleared, resolved and shown 4x multisampled
# 720 x 1280 frame: the least a frame costs). Prints, per run, the steps drawn, the frame to the
# swap's return (min, median, 95th percentile) and the 3D pass's render scale over the run, as the
# game logs them at exit, and the bare window's frame times in the same run. Needs a display
# (e.g. `Xvfb :91 -screen 0 1280x1400x24 & export DISPLAY=:91`). Frame times on a machine busy
# with other work are noisy: compare only figures of one run of this script.
# Usage: scripts/frame-times.sh [RUNS] [STEPS] [BUILD] (default 3 runs of 1200 steps, build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
steps=${2:-1200}
build=${3:-build/debug}
skillet=$build/app/skillet
bare=$build/examples/example_window_bare
if [[ -z "${DISPLAY:-}" ]]; then
  echo "frame-times: no DISPLAY; start one first (Xvfb :91 -screen 0 1280x1400x24 & export DISPLAY=:91)" >&2
  exit 1
fi
for program in "$skillet" "$bare"; do
  [[ -x $program ]] || { echo "frame-times: $program is not built" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
small() { LP_NUM_THREADS=4 taskset -c 0-3 "$@"; }
for ((run = 1; run <= runs; ++run)); do
  data="$scratch/data-$run"
  mkdir -p "$data/Save"
  echo '{"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false}' \
    >"$data/Save/user_data.json"
  line=$(small "$skillet" --autoplay --stage 2 --seed 1 --assets assets --data-dir "$data" --frames "$steps" 2>&1 |
    grep -o '[0-9]* of [0-9]* real-time steps drawn.*' | head -1 || true)
  echo "run $run: skillet ${line:-(no summary line: is it the windowed game?)}"
  small "$bare" "$steps" 2>&1 | grep -o '[0-9]* frames; frame to the swap.*' | sed "s/^/run $run: example_window_bare /" ||
    echo "run $run: example_window_bare gave no frame times"
done
