#!/usr/bin/env bash
# The headless run of play.sh, for a machine without a display: the game as a new player meets
# it. The consent a first start asks for is given by the taps a player gives (--accept-consent, a
# testing aid), the bot plays the stages in the order of the stage table (--autoplay
# --progression), a screenshot of the first stage under way is written, and a short summary in
# English ends it: the stages played with their score and stars, where the screenshot is, and
# how to play in a window and in a browser. The data folder is the game's own (SKILLET_DATA_DIR
# or --data-dir changes it), so a later run starts consented and goes on with the next stage.
# Usage: play-headless.sh SKILLET OUTDIR [ARGS...]   (ARGS go to the game)
# Environment: PLAY_FRAMES, the frames of the run (default 7200, two minutes of game time: about
# three stages); the screenshot is of frame 600, the first stage under way.
set -euo pipefail
skillet=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
frames=${PLAY_FRAMES:-7200}
shot_frame=600
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/stage.png" "$out/state.json"
if ! "$skillet" --headless --accept-consent --autoplay --progression --seed 1 --frames "$frames" \
  --screenshot "$out/stage.png" --at-frame "$shot_frame" --log "$out/run.log" --dump-state "$out/state.json" \
  "$@" >"$out/run.out" 2>&1; then
  tail -20 "$out/run.out"
  echo "play: the game failed; its whole output is in $out/run.out"
  exit 1
fi
python3 "$here/scripts/play_summary.py" "$out" "$frames" "$here"
