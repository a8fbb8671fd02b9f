#!/usr/bin/env bash
# The README's headless examples run as written, each on a fresh data folder: the first stage
# played with the consent given by the taps of docs/input/first-stage.json; the settings window's
# switches and its close button tapped by the names the README lists (docs/input/settings.json),
# after --accept-consent; the stage-2 screenshot showing the stage, not the consent window. No
# tap may miss its object.
# Usage: readme-examples.sh SKILLET REPO
set -uo pipefail
skillet=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "readme-examples: $*"
  exit 1
}
run() { # NAME ARGS...: one example in a data folder of its own
  local name=$1
  shift
  SKILLET_DATA_DIR=$work/$name "$skillet" "$@" --log "$name.log" --dump-state "$name.json" >"$name.out" 2>&1 ||
    fail "$name failed: $(tail -3 "$name.out")"
  ! grep -F '[InputScript]' "$name.log" || fail "$name: a tap or an event of its input was refused"
}
check() { # NAME PYTHON-EXPRESSION over the dump `d` and the data folder `data`
  python3 - "$1.json" "$work/$1" "$2" <<'PY' || fail "$1: not so: $2"
import json, os, sys
d = json.load(open(sys.argv[1]))
data = sys.argv[2]
def saved(name):
    return json.load(open(os.path.join(data, "Save", name)))
sys.exit(0 if eval(sys.argv[3]) else 1)
PY
}
run first-stage --headless --seed 3 --frames 1800 --input "$repo/docs/input/first-stage.json"
check first-stage 'd["userData"]["consentPrivacyPolicyVersion"] == 1 and d["player"]["isGoal"] and d["result"]["score"] > 0'
run settings --headless --accept-consent --frames 400 --input "$repo/docs/input/settings.json"
check settings 'saved("settings.json") == {"version": 1, "sound": False, "vibration": False}'
check settings 'not saved("user_data.json")["isTrackingEnable"]'
check settings '[w["state"] for w in d["windows"] if w["name"] == "OptoutWindow"] == ["Close"]'
run stage2 --headless --accept-consent --frames 601 --stage 2 --screenshot stage.png --at-frame 600
[[ -s stage.png ]] || fail "stage2: no screenshot"
check stage2 'd["activeScene"] == "MainGame" and d["player"] is not None'
check stage2 'all(not w["active"] for w in d["windows"])'
echo "readme-examples: ok"
