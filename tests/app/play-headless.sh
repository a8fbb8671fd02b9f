#!/usr/bin/env bash
# The headless run of play.sh (scripts/play-headless.sh) on a fresh data folder: the consent is
# given by its taps, the bot plays the first stage to its goal, the screenshot is a 720 x 1280 PNG
# and the summary says so in English; a second run on the same folder starts consented and plays
# the next stage. Shortened to one stage a run (PLAY_FRAMES).
# Usage: play-headless.sh SKILLET REPO
set -uo pipefail
skillet=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "play-headless: $*"
  exit 1
}
export SKILLET_DATA_DIR=$work/data SKILLET_WEB_PORT=8080
run() { # N: the Nth run, its summary in $work/summary-N
  PLAY_FRAMES=1700 "$repo/scripts/play-headless.sh" "$skillet" "$work/out" >"$work/summary-$1" 2>&1 ||
    fail "run $1 failed: $(tail -5 "$work/summary-$1")"
}
expect() { # N LINE: the summary of run N has that exact line
  grep -qxF -- "$2" "$work/summary-$1" || fail "run $1: no line '$2' in
$(cat "$work/summary-$1")"
}
run 1
expect 1 "Skillet Run, played headless (no display):"
expect 1 "  The consent of the first start was given by --accept-consent (the taps a player gives)."
expect 1 "  The bot played 1 stage to the goal in 1700 frames (28 s of game time)."
grep -qE '^    stage 1: [0-9]+ points, [0-3] of 3 stars$' "$work/summary-1" || fail "run 1: no score line"
expect 1 "  Screenshot of the first stage under way: $work/out/stage.png"
expect 1 "  To play in a window: run ./scripts/play.sh where there is a display (DISPLAY set);"
if [[ -f $repo/scripts/web.sh ]]; then
  expect 1 "    http://127.0.0.1:8080/ until Ctrl-C; open that address)"
fi
# A PNG of 720 x 1280: the signature, then IHDR's width and height.
header=$(head -c 24 "$work/out/stage.png" | od -An -tx1 | tr -d ' \n')
[[ $header == 89504e470d0a1a0a0000000d49484452000002d000000500 ]] || fail "the screenshot is no 720 x 1280 PNG"
# The score of the stage is the one the game logged for it.
score=$(sed -n 's/^f=[0-9]* \[RunResult\] score \([0-9]*\), .*/\1/p' "$work/out/run.log")
expect 1 "    stage 1: $score points, $(sed -n 's/^f=[0-9]* \[RunResult\] score [0-9]*, \([0-3]\) stars.*/\1/p' \
  "$work/out/run.log") of 3 stars"
run 2
expect 2 "  The consent was given on an earlier start."
grep -q 'LoadAssetAsync Begin:Map/Map_1.prefab' "$work/out/run.log" || fail "run 2 did not go on with the next stage"
echo "play-headless: ok"
