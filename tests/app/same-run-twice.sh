#!/usr/bin/env bash
# Two headless runs with the same seed, scripted input and service faults, each on a fresh data
# folder, give the same state dump and the same log lines. Usage: same-run-twice.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/input.json" <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"},
            {"frame": 400, "down": [360, 300]}, {"frame": 420, "move": [460, 300]},
            {"frame": 500, "move": [260, 300]}, {"frame": 700, "up": true}]}
JSON
cat >"$work/services.json" <<'JSON'
{"seed": 4, "ads": {"fillRate": 0.5, "loadErrors": ["NoFill", "NetworkError"]},
 "analytics": {"fetchOutcome": "throttled"}}
JSON
for run in a b; do
  mkdir -p "$work/$run"
  (cd "$work/$run" && "$skillet" --headless --seed 7 --frames 1500 --assets "$assets" --data-dir data \
    --input ../input.json --services ../services.json --dump-state dump.json --log run.log >out.txt 2>&1) ||
    { tail -20 "$work/$run/out.txt"; echo "same-run-twice: run $run failed"; exit 1; }
done
cmp -s "$work/a/dump.json" "$work/b/dump.json" ||
  { diff "$work/a/dump.json" "$work/b/dump.json" | head -20; echo "same-run-twice: the dumps differ"; exit 1; }
cmp -s "$work/a/run.log" "$work/b/run.log" ||
  { diff "$work/a/run.log" "$work/b/run.log" | head -20; echo "same-run-twice: the logs differ"; exit 1; }
grep -q '"activeScene": "MainGame"' "$work/a/dump.json" || { echo "same-run-twice: the runs never reached a stage"; exit 1; }
echo "same-run-twice: ok ($(wc -l <"$work/a/run.log") log lines)"
