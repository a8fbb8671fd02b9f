#!/usr/bin/env bash
# The progress across starts of the game binary on one data folder: a bot plays a few stages with
# --progression (the rows of the stage table in order), then a later start goes on with the stage
# counter and the next row, and a start without --progression builds stage 0 with the same
# counter. The state dump's "progress" and "hud" say so; the progress file is a version 1 record
# of its own and the user data keeps its three keys.
# Usage: progress-restart.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "progress-restart: $*"
  exit 1
}
mkdir -p "$work/data/Save"
echo '{"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false}' \
  >"$work/data/Save/user_data.json"
# One start: run NAME FRAMES [OPTIONS...]
run() {
  local name=$1 frames=$2
  shift 2
  "$skillet" --headless --seed 3 --assets "$assets" --data-dir "$work/data" --frames "$frames" \
    --dump-state "$work/$name.json" --log "$work/$name.log" "$@" >"$work/$name.out" 2>&1 ||
    fail "the $name start failed: $(tail -5 "$work/$name.out")"
}
run played 5400 --autoplay --progression
run later 200 --progression
run off 200

/usr/bin/python3 - "$work" "$assets" <<'PY' || fail "see above"
import json, sys
work, assets = sys.argv[1], sys.argv[2]
rows = json.load(open(f"{assets}/Data/GameData/stage_data.json"))["_SerializeList"]
problems = []
def check(ok, what):
    if not ok: problems.append(what)
def dump(name):
    return json.load(open(f"{work}/{name}.json"))

played = dump("played")
log = open(f"{work}/played.log").read()
finished = played["progress"]["stagesFinished"]
check(finished >= 2, f"at least two goals counted: {played['progress']}")
scene = json.load(open(f"{assets}/Scenes/GameWorld.scene"))
definitions = next(o for o in scene["objects"] if o.get("name") == "SerializeGameDef")["components"][0]["fields"]
loop = next((i for i, r in enumerate(rows) if r["stageId"] == definitions.get("_ProgressionLoopRow", 0)), 0)
def row_after(goals):
    return goals if goals < len(rows) else loop + (goals - len(rows)) % (len(rows) - loop)
for n in range(1, finished + 1):
    i = row_after(n - 1)
    line = f"[RunGameManager] stage {n}: row {i} of the stage table, stageId:{rows[i]['stageId']}"
    check(line in log, f"no line '{line}'")
number = finished + 1
for name, stageId in (("later", rows[row_after(finished)]["stageId"]), ("off", 0)):
    d = dump(name)
    p, hud = d["progress"], d["hud"]
    check(p["stageNumber"] == number and p["stagesFinished"] == finished, f"{name}: the counter across the start: {p}")
    check(p["stageId"] == stageId, f"{name}: stage {p['stageId']} built, not {stageId}")
    check(p["bests"] == played["progress"]["bests"], f"{name}: the bests across the start: {p['bests']}")
    check(hud == {"visible": True, "stage": f"Stage {number}", "cups": "\u00d7 0", "cupCount": 0, "fill": 0.0},
          f"{name}: the HUD before the first touch: {hud}")
progress = json.load(open(f"{work}/data/Save/progress.json"))
check(progress["version"] == 1 and progress["stagesFinished"] == finished, f"the progress file: {progress}")
user = json.load(open(f"{work}/data/Save/user_data.json"))
check(sorted(user) == ["consentPrivacyPolicyVersion", "isDoNotSellMyInformation", "isTrackingEnable"],
      f"the user data's keys: {sorted(user)}")
for p in problems: print(p)
sys.exit(1 if problems else 0)
PY
echo "progress-restart: ok"
