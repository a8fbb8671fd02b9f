#!/usr/bin/env bash
# Writes the reference screenshots (720 x 1280 PNG) of the game's look into OUTDIR, each from a
# seeded headless run on a fresh data folder, so the same binary and assets give the same images:
#   title     the title screen while the game loads (a consented user, frame 30)
#   consent   the consent window of a first start (frame 50)
#   stage0    the start of stage 0 with the start guide (frame 150)
#   goal      the goal of stage 0 with the sign, the finger held still from frame 120 (frame 1600)
#   settings  the settings window opened by a tap on the gear (frame 190)
#   stage2    stage 2 under way, the finger never touching (frame 400)
# Usage: reference-shots.sh SKILLET OUTDIR [NAME...]   (all names when none is given)
#   scripts/reference-shots.sh build/release/app/skillet docs
set -euo pipefail
skillet=$1
out=$2
shift 2
names=("$@")
[[ ${#names[@]} -gt 0 ]] || names=(title consent stage0 goal settings stage2)
here=$(cd "$(dirname "$0")/.." && pwd)
shots=$here/docs/shots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A data folder of a user who has agreed to the current policy.
consented() {
  mkdir -p "$1/Save"
  echo '{"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false}' \
    >"$1/Save/user_data.json"
}
shot() {
  local name=$1 frame=$2
  shift 2
  "$skillet" --headless --seed 1 --assets "$here/assets" --data-dir "$work/$name" --frames $((frame + 1)) \
    --screenshot "$out/$name.png" --at-frame "$frame" "$@" >"$work/$name.out" 2>&1 ||
    { tail -20 "$work/$name.out"; echo "reference-shots: $name failed"; exit 1; }
  [[ -s $out/$name.png ]] || { echo "reference-shots: $name wrote no image"; exit 1; }
}
for name in "${names[@]}"; do
  case $name in
    title) consented "$work/$name"; shot title 30 ;;
    consent) shot consent 50 ;;
    stage0) consented "$work/$name"; shot stage0 150 ;;
    goal) consented "$work/$name"; shot goal 1600 --input "$shots/goal.json" ;;
    settings) consented "$work/$name"; shot settings 190 --input "$shots/settings.json" ;;
    stage2) consented "$work/$name"; shot stage2 400 --stage 2 ;;
    *) echo "reference-shots: no shot named '$name'"; exit 1 ;;
  esac
done
