#!/usr/bin/env bash
# Runs every benchmark program of a build once, briefly, so that none can rot; the figures of
# such a run mean nothing. Usage: scripts/run-benchmarks.sh [BUILD_DIR] (default build/release)
# Environment: BENCH_MIN_TIME (seconds per benchmark, default 0.01).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
min_time=${BENCH_MIN_TIME:-0.01}
shopt -s nullglob
programs=("$dir"/bench/*_bench)
if [[ ${#programs[@]} -eq 0 ]]; then
  echo "run-benchmarks: no benchmark programs in $dir/bench (cmake --build --preset release --target benchmarks)" >&2
  exit 1
fi
failed=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  log="$dir/bench/$name.log"
  start=$SECONDS
  if "$program" --benchmark_min_time="$min_time" --benchmark_color=false >"$log" 2>&1; then
    echo "ok   $name ($((SECONDS - start)) s)"
  else
    failed+=("$name")
    echo "FAIL $name: see $log"
    tail -20 "$log"
  fi
done
[[ ${#failed[@]} -eq 0 ]] || { echo "run-benchmarks: failed: ${failed[*]}"; exit 1; }
