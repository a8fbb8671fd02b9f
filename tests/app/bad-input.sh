#!/usr/bin/env bash
# Bad input to the game binary gets one clear line: options out of range or not a number, an
# asset folder without the game's scenes, a "GameWorld" scene without its boot object, and output
# paths that are not files end the run with a non-zero exit; input files that are pipes, devices,
# sparse giants or broken JSON are refused without blocking or reading without end, the run goes
# on; names from files cannot forge a log line. Usage: bad-input.sh SKILLET
set -uo pipefail
skillet=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/noboot/Scenes" "$work/folder"
mkfifo "$work/fifo"
truncate -s 4G "$work/sparse.json"
: >"$work/empty.json"
cat >"$work/forged.json" <<'EOF'
{"events": [{"frame": 1, "tap": "\n[critical] forged"}, {"frame": 2, "tap": "nul\u0000byte"}]}
EOF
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

expect 105 "--at-frame: -1 is out of range (0 to 9223372036854775807)" --at-frame -1 --screenshot "$work/shot.png"
expect 105 "--stage: -1 is out of range (0 to 2147483647)" --stage -1
expect 105 "--stage: not a number: 'abc'" --stage abc
expect 105 "--stage: 12 has no row in Data/GameData/stage_data.json" --stage 12

# Output paths: a pipe or a folder is refused before the run; a character device is written in
# place, and a write that fails says so.
for option in --dump-state --record --screenshot --log; do
  extra=()
  [[ $option == --screenshot ]] && extra=(--at-frame 1)
  expect 105 "$option: $work/fifo is a named pipe, not a regular file" "$option" "$work/fifo" "${extra[@]}"
  expect 105 "$option: $work/folder is a folder, not a regular file" "$option" "$work/folder" "${extra[@]}"
done
[[ -p "$work/fifo" ]] || { echo "FAIL the named pipe was replaced"; failed=1; }
expect 0 "[info] [StateDump] state of frame 3 written: /dev/null" --frames 4 --dump-state /dev/null
expect 0 "[error] [StateDump] cannot write the state dump: /dev/full (write: No space left on device)" \
  --frames 4 --dump-state /dev/full
expect 0 "[error] [InputRecorder] cannot write the recorded input: /dev/full (write: No space left on device)" \
  --frames 4 --record /dev/full
expect 0 "[error] [FrameLogFile] cannot write the log file: /dev/full (write: No space left on device)" \
  --frames 4 --log /dev/full

# Input scripts: refused with the reason, without blocking, before anything is read.
expect 0 "[error] [InputScript] cannot read input file: $work/fifo (a named pipe, not a regular file)" \
  --frames 4 --input "$work/fifo"
expect 0 "[error] [InputScript] cannot read input file: /dev/zero (a character device, not a regular file)" \
  --frames 4 --input /dev/zero
expect 0 "[error] [InputScript] cannot read input file: $work/sparse.json (larger than 16777216 bytes)" \
  --frames 4 --input "$work/sparse.json"
expect 0 "[error] [InputScript] input file refused: $work/empty.json: the file is empty" \
  --frames 4 --input "$work/empty.json"

# A name read from a file is written escaped: no forged line of its own, no NUL byte.
expect 0 '[error] [InputScript] tap at frame 1: no active UI object "\x0a[critical] forged"' \
  --frames 4 --input "$work/forged.json"
expect 0 '[error] [InputScript] tap at frame 2: no active UI object "nul\x00byte"' --frames 4 --input "$work/forged.json"
out=$(timeout 60 "$skillet" --headless --data-dir "$work/data" --frames 4 --input "$work/forged.json" 2>&1 | tr '\0' '@')
if grep -q -e '^\[critical\]' -e '@' <<<"$out"; then
  echo "FAIL a name from the input file forged a line or passed a NUL byte:"
  printf '%s\n' "$out" | grep -e '^\[critical\]' -e '@'
  failed=1
fi
exit $failed
