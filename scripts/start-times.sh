#!/usr/bin/env bash
# Start-up time of the windowed game: process start to the return of the first swap that shows
# the Preload scene, as the game logs it ("first frame of Preload shown N ms after start"), or to
# the first shown frame of example_window_bare ("first frame shown N ms after start"), which takes
# the same arguments as the game for this: the baseline beside the game in one command. Runs
# each program RUNS times, taking turns, each a first start with a fresh data folder, and prints
# the min and median of each. Needs a display (e.g. `Xvfb :91 & export DISPLAY=:91`).
# Usage: scripts/start-times.sh [RUNS] [PROGRAM...] (default 15 runs of build/release/app/skillet)
#   scripts/start-times.sh 25 build/release/app/skillet build/release/examples/example_window_bare
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
shift || true
programs=("$@")
[[ ${#programs[@]} -eq 0 ]] && programs=(build/release/app/skillet)
if [[ -z "${DISPLAY:-}" ]]; then
  echo "start-times: no DISPLAY; start one first (Xvfb :91 & export DISPLAY=:91)" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for ((run = 0; run < runs; ++run)); do
  for index in "${!programs[@]}"; do
    data=$(mktemp -d "$scratch/data-XXXXXX")
    line=$("${programs[$index]}" --frames 8 --data-dir "$data" 2>&1 | grep -oE 'first frame (of Preload )?shown [0-9.]*' || true)
    [[ -n "$line" ]] && echo "${line##* }" >>"$scratch/times-$index"
  done
done
for index in "${!programs[@]}"; do
  if [[ ! -s "$scratch/times-$index" ]]; then
    echo "${programs[$index]}: no start-up line (is it the windowed game?)"
    continue
  fi
  sort -n "$scratch/times-$index" | awk -v name="${programs[$index]}" \
    '{ t[NR] = $1 } END { printf "%s: %d runs, min %.1f ms, median %.1f ms\n", name, NR, t[1], (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'
done
