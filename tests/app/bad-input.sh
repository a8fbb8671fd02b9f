#!/usr/bin/env bash
# Bad input to the game binary ends the run with one clear line and a non-zero exit: a frame
# count out of range or not a number, an asset folder without the game's scenes, and a
# "GameWorld" scene without its boot object. Usage: bad-input.sh SKILLET
set -uo pipefail
skillet=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/noboot/Scenes"
echo '{"objects": [{"name": "Nothing"}]}' >"$work/noboot/Scenes/GameWorld.scene"
failed=0

# expect EXIT LINE ARGS...: the run exits with EXIT and its output holds LINE.
expect() {
  local want_rc=$1 want_line=$2
  shift 2
  local out rc
  out=$(timeout 60 "$skillet" --headless --data-dir "$work/data" "$@" 2>&1)
  rc=$?
  if [[ $rc -ne $want_rc ]] || ! grep -qxF -- "$want_line" <<<"$out"; then
    echo "FAIL skillet $*: exit $rc (expected $want_rc), expected the line: $want_line"
    printf '%s\n' "$out" | tail -10
    failed=1
  fi
}

expect 105 "--frames: 99999999999999999999 is out of range (0 to 9223372036854775807)" --frames 99999999999999999999
expect 105 "--frames: -1 is out of range (0 to 9223372036854775807)" --frames -1
expect 105 "--frames: not a number: 'ten'" --frames ten
expect 1 "[error] [GameSetup] $work/empty holds none of the game's scenes: Scenes/GameWorld.scene is missing" \
  --assets "$work/empty" --frames 600
expect 1 "[error] [GameSetup] Scenes/GameWorld.scene holds no active GameWorld object: the game cannot boot" \
  --assets "$work/noboot" --frames 600
exit $failed
