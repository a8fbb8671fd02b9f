#!/usr/bin/env bash
# Many headless first starts (no save file) and then as many later starts (reading the file the
# first start wrote) run in parallel with one seed: every first start writes the same log, and
# so does every later start, whichever way the save-data workers race the frames. No headless
# line carries a wall-clock value, so the logs are compared whole.
# Usage: boot-same-every-run.sh SKILLET ASSETS; SKILLET_BOOT_RUNS sets the runs of each kind
# (default 20; 200 for a thorough local check).
set -uo pipefail
skillet=$1
assets=$2
runs=${SKILLET_BOOT_RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for start in first later; do
  for ((i = 0; i < runs; i++)); do
    mkdir -p "$work/$i"
    (cd "$work/$i" && timeout 120 "$skillet" --headless --seed 7 --frames 40 --assets "$assets" --data-dir data \
      --log "$start.log" >"$start.out" 2>&1 || echo "exit $?" >"$start.failed") &
  done
  wait
  for ((i = 0; i < runs; i++)); do
    if [[ -e $work/$i/$start.failed ]]; then
      tail -20 "$work/$i/$start.out"
      echo "boot-same-every-run: $start start $i: $(cat "$work/$i/$start.failed")"
      exit 1
    fi
    cmp -s "$work/0/$start.log" "$work/$i/$start.log" || {
      diff "$work/0/$start.log" "$work/$i/$start.log" | head -20
      echo "boot-same-every-run: $start start $i differs from $start start 0"
      exit 1
    }
  done
  grep -q "シーン切り替え done" "$work/0/$start.log" || { echo "boot-same-every-run: the $start start did not reach Preload"; exit 1; }
done
grep -q "user_data build done" "$work/0/later.log" || { echo "boot-same-every-run: the later start did not read the save file"; exit 1; }
echo "boot-same-every-run: ok ($runs first and $runs later starts, one log each)"
