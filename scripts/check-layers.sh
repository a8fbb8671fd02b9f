#!/usr/bin/env bash
# Refuses an include that crosses the layers the wrong way. Usage: scripts/check-layers.sh [ROOT]
#
#   engine/     nothing of framework/, game/, platform/ or app/; no SDL, GL, GLES or EGL header
#   framework/  nothing of game/, platform/ or app/; no SDL or GL header
#   game/       nothing of app/; of platform/ only the service ports (platform/sdk/<Port>.h, not
#               their stand-ins in subfolders); no SDL or GL header
#   game/data/  nothing of game/flow/ (the scene flow stands on the game's data, not the other
#               way round)
#   platform/   nothing of framework/, game/ or app/
# No layer includes through "../". A header in an engine module's internal/ folder
# (engine/<module>/internal/) is the module's own: only that module and its tests
# (tests/engine/<module>/) include it; anything else of the tree that does is refused.
# Prints one line per wrong include and exits 1 if any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

backend='(SDL2?/|SDL[A-Za-z0-9_]*\.h|GL/|GLES[0-9]*/|EGL/|KHR/|glad/)'
declare -A forbidden=(
  [engine]="(framework|game|platform|app)/|$backend"
  [framework]="(game|platform|app)/|$backend"
  [game]="(app|platform)/|$backend"
  [game/data]="game/flow/"
  [platform]="(framework|game|app)/"
)
# The service ports themselves, which the game's controllers call.
declare -A allowed=(
  [game]='[<"]platform/sdk/[^/">]+[">]'
)
sources=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.in')
include='[[:space:]]*#[[:space:]]*include[[:space:]]*'  # the directive, up to what it names

# One line per hit of grep -n: FILE:LINE: MESSAGE, the message given the include as $1.
report() {
  local message=$1 hit file rest line target
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E "s/^${include}//" <<<"${rest#*:}")
    echo "$file:$line: ${message//@/$target}"
    status=1
  done
}

status=0
for layer in engine framework game game/data platform; do
  [[ -d $layer ]] || continue
  pattern="^${include}[<\"](\.\./|${forbidden[$layer]})"
  report "$layer must not include @" < <(grep -rnE "${sources[@]}" "$pattern" "$layer" |
    grep -vE "^[^:]+:[0-9]+:${include}${allowed[$layer]:-^$}" | sort || true)
done

# Internal headers: every source folder of the tree, but the module, its tests and the layer
# check's own fixture.
trees=()
for tree in engine framework game platform app tests bench fuzz examples; do [[ -d $tree ]] && trees+=("$tree"); done
for dir in engine/*/internal; do
  [[ -d $dir ]] || continue
  module=${dir%/internal}
  tests=tests/$module
  report "@ is internal to $module" < <(grep -rnE "${sources[@]}" "^${include}[<\"]${module}/internal/" "${trees[@]}" |
    grep -vE "^(${module}|${tests}|tests/layers/fixture)/" | sort || true)
done
if [[ $status -eq 0 ]]; then echo "check-layers: every include keeps to its layer"; fi
exit $status
