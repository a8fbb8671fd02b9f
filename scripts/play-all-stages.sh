#!/usr/bin/env bash
# Plays every stage of the stage table twice, headless: by its found route (--autoplay --route
# assets/Map/Routes.json) and by the bot (--autoplay), each from a fresh data folder with the
# consent given by taps (--accept-consent), and prints a table: per stage its map, the stars and
# score of both runs against the map's best, and the seconds from the first touch to the goal.
# Usage: scripts/play-all-stages.sh [SKILLET] [JOBS]   (default build/debug/app/skillet, 4 jobs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
skillet=${1:-$here/build/debug/app/skillet}
jobs=${2:-4}
[[ -x $skillet ]] || { echo "play-all-stages: no game at $skillet (build it first: scripts/build.sh debug)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stages=$(python3 -c 'import json, sys; print(" ".join(str(r["stageId"]) for r in json.load(open(sys.argv[1]))["_SerializeList"]))' \
  "$here/assets/Data/GameData/stage_data.json")
# One run: play STAGE KIND (route or bot); 60 s of game time covers the longest stage and its goal.
play() {
  local stage=$1 kind=$2 extra=()
  [[ $kind == route ]] && extra=(--route "$here/assets/Map/Routes.json")
  "$skillet" --headless --accept-consent --autoplay "${extra[@]}" --seed 1 --stage "$stage" --frames 3600 \
    --assets "$here/assets" --data-dir "$work/$kind-$stage" --log "$work/$kind-$stage.log" \
    >"$work/$kind-$stage.out" 2>&1 || { echo "play-all-stages: stage $stage ($kind) failed"; tail -5 "$work/$kind-$stage.out"; }
}
export -f play
export skillet here work
for s in $stages; do printf '%s route\n%s bot\n' "$s" "$s"; done | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"'
python3 - "$work" "$here" $stages <<'PY'
import json, re, sys
work, here, stages = sys.argv[1], sys.argv[2], sys.argv[3:]
best = {r["mapId"]: r["score"] for r in json.load(open(here + "/assets/Map/Routes.json"))["routes"]}
line = re.compile(r"\[ResultPanel\] stage \d+ cleared: stageId (\d+), map (-?\d+), score (-?\d+), (\d) stars, "
                  r"([\d.]+) s, best")
def first_result(kind, stage):
    for text in open("%s/%s-%s.log" % (work, kind, stage)):
        m = line.search(text)
        if m and m.group(1) == stage:
            return int(m.group(2)), int(m.group(3)), int(m.group(4)), float(m.group(5))
    return None
print("| stage | map | best | route: stars | score | seconds | bot: stars | score | seconds |")
print("|---|---|---|---|---|---|---|---|---|")
missing = 0
for stage in stages:
    route, bot = first_result("route", stage), first_result("bot", stage)
    if not route or not bot:
        print("| %s | no result: route %s, bot %s |" % (stage, route, bot))
        missing += 1
        continue
    m = route[0]
    print("| %s | %d | %d | %s | %d | %.1f | %s | %d | %.1f |" % (
        stage, m, best.get(m, 0), "★" * route[2] + "☆" * (3 - route[2]), route[1], route[3],
        "★" * bot[2] + "☆" * (3 - bot[2]), bot[1], bot[3]))
sys.exit(1 if missing else 0)
PY
