#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for N seconds.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      default 30 seconds, every target
#
# Environment: BUILD_DIR (default build/fuzz), FUZZ_TIMEOUT (seconds per input, default 10),
# FUZZ_JOBS (build jobs, default 4), FUZZ_MAX_LEN (bytes, default 1 MiB + 4 KiB: past the data
# readers' 1 MiB limit).
# Fails when a target crashes, hangs on one input, leaks, runs out of memory or a sanitizer
# reports; the input that did it is kept in BUILD_DIR/fuzz/artifacts/<target>/.
# The committed seed corpus is only read: new inputs go to BUILD_DIR/fuzz/work/<target>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
[[ $# -gt 0 ]] && shift
build=${BUILD_DIR:-$root/build/fuzz}
timeout=${FUZZ_TIMEOUT:-10}
jobs=${FUZZ_JOBS:-4}
max_len=${FUZZ_MAX_LEN:-1052672}

cmake --preset fuzz -B "$build" -S "$root" >/dev/null
list="$build/fuzz/fuzzers.txt"
mapfile -t targets < <(if [[ $# -gt 0 ]]; then printf '%s\n' "$@"; else grep -v '^$' "$list"; fi)
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

failed=()
for t in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$t"
  [[ -d $seeds ]] || seeds="$root/fuzz/corpus/json_record_fuzz"
  dict="$root/fuzz/$t.dict"
  [[ -f $dict ]] || dict="$root/fuzz/json.dict"
  work="$build/fuzz/work/$t"
  artifacts="$build/fuzz/artifacts/$t"
  log="$build/fuzz/$t.log"
  mkdir -p "$work" "$artifacts"
  echo "== $t: ${seconds}s, seeds $(ls "$seeds" | wc -l), timeout ${timeout}s per input"
  set +e
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -max_len="$max_len" -dict="$dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
      "$work" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  if [[ $rc -ne 0 ]]; then
    failed+=("$t")
    echo "FAIL $t (exit $rc): see $log"
    grep -E "ERROR:|runtime error|Test unit written|ALARM|out-of-memory|leak" "$log" | head -20 || true
  else
    echo "ok   $t: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs," \
         "$(ls "$work" | wc -l) inputs in the work corpus"
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing passed: ${targets[*]}"
