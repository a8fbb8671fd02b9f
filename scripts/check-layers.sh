#!/usr/bin/env bash
# Refuses an include that crosses the layers the wrong way. Usage: scripts/check-layers.sh [ROOT]
#
#   engine/     nothing of framework/, game/, platform/ or app/; no SDL, GL, GLES or EGL header
#   framework/  nothing of game/, platform/ or app/; no SDL or GL header
#   game/       nothing of app/; of platform/ only the service ports (platform/sdk/<Port>.h, not
#               their stand-ins in subfolders); no SDL or GL header
#   platform/   nothing of framework/, game/ or app/
# No layer includes through "../". Prints one line per wrong include and exits 1 if any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

backend='(SDL2?/|SDL[A-Za-z0-9_]*\.h|GL/|GLES[0-9]*/|EGL/|KHR/|glad/)'
declare -A forbidden=(
  [engine]="(framework|game|platform|app)/|$backend"
  [framework]="(game|platform|app)/|$backend"
  [game]="(app|platform)/|$backend"
  [platform]="(framework|game|app)/"
)
# The service ports themselves, which the game's controllers call.
declare -A allowed=(
  [game]='[<"]platform/sdk/[^/">]+[">]'
)

status=0
for layer in engine framework game platform; do
  [[ -d $layer ]] || continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./|${forbidden[$layer]})"
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    include=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//' <<<"${rest#*:}")
    echo "$file:$line: $layer must not include $include"
    status=1
  done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.in' "$pattern" "$layer" |
    grep -vE "^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*${allowed[$layer]:-^$}" | sort || true)
done
if [[ $status -eq 0 ]]; then echo "check-layers: every include keeps to its layer"; fi
exit $status
