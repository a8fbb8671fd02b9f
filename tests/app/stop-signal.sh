#!/usr/bin/env bash
# A headless run without a frame limit stopped by SIGTERM or SIGINT ends as after its last
# frame: it says so, writes its state dump and its log to the end, and exits 0.
# Usage: stop-signal.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "stop-signal: $*"
  exit 1
}
for signal in TERM INT; do
  dir="$work/$signal"
  mkdir -p "$dir"
  "$skillet" --headless --assets "$assets" --data-dir "$dir/data" --log "$dir/run.log" \
    --dump-state "$dir/dump.json" >"$dir/run.out" 2>&1 &
  pid=$!
  # Some frames in: the scene change of the boot is logged.
  for _ in $(seq 100); do
    grep -q 'Preload シーン追加' "$dir/run.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q 'Preload シーン追加' "$dir/run.log" || fail "SIG$signal: the run did not start: $(tail -3 "$dir/run.out")"
  kill -s "$signal" "$pid"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "SIG$signal: the run still runs 20 s after the signal"
  wait "$pid"
  status=$?
  pid=
  [[ $status -eq 0 ]] || fail "SIG$signal: exit status $status"
  frames=$(sed -n "s/^f=[0-9]* \[skillet\] stopped by SIG$signal after \([0-9]*\) frames$/\1/p" "$dir/run.log")
  [[ -n $frames ]] || fail "SIG$signal: no stop line in the log: $(tail -3 "$dir/run.log")"
  last=$((frames - 1))
  tail -1 "$dir/run.log" | grep -qx "f=$last \[StateDump\] state of frame $last written: $dir/dump.json" ||
    fail "SIG$signal: the log does not end with the dump's line: $(tail -1 "$dir/run.log")"
  grep -q "^  \"frame\": $last,$" "$dir/dump.json" || fail "SIG$signal: the dump is not of frame $last"
done
echo "stop-signal: ok"
