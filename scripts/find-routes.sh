#!/usr/bin/env bash
# Finds every map's best route by playing it in the game's own simulation (tests/app/tools/
# route_search.cpp), writes them with their scores to assets/Map/Routes.json, and writes the maps
# again so each takes its best score from there (scripts/make_content.py). Run it after a change
# of a map or of the score's weights, and commit both. Usage: scripts/find-routes.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
python3 scripts/make_content.py
./scripts/build.sh release route_search >/dev/null
maps=$(python3 -c 'import json; print(" ".join(str(r["mapId"]) for r in json.load(open("assets/Data/GameData/stage_data.json"))["_SerializeList"]))')
maps=$(printf '%s\n' $maps | sort -un)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%s\n' $maps | xargs -P "$jobs" -I{} sh -c "build/release/tests/route_search --out '$out/{}.json' {} 2>'$out/{}.log' || { cat '$out/{}.log' >&2; exit 255; }"
python3 - "$out" $maps <<'PY'
import json, sys
folder, maps = sys.argv[1], sys.argv[2:]
lines = []
for m in maps:
    with open("%s/%s.json" % (folder, m)) as f:
        lines += [json.dumps(r, separators=(",", ":"), sort_keys=True) for r in json.load(f)["routes"]]
with open("assets/Map/Routes.json", "w") as f:
    f.write('{"routes": [\n ' + ",\n ".join(lines) + "\n]}\n")
for line in lines:
    r = json.loads(line)
    print("map %2d: best %4d, centre line %4d (%.0f %%), %.1f s" % (r["mapId"], r["score"], r["centreScore"],
          100.0 * r["centreScore"] / r["score"], r["seconds"]))
PY
python3 scripts/make_content.py
