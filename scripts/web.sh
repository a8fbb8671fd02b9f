#!/usr/bin/env bash
# The web build: installs what is missing, builds it and serves it on this machine.
#   ./scripts/web.sh            build, then serve build/web/site on http://127.0.0.1:PORT/
#                               (PORT: SKILLET_WEB_PORT, default 8080) until Ctrl-C
#   ./scripts/web.sh --build    only build (build/web/site holds the files to host)
#   ./scripts/web.sh --check    build, then the checks: the node build against the native one
#                               (tests/web/same-dumps.sh, the determinism test) and the browser test
#                               in headless Chromium (tests/web/browser-test.mjs)
# SDL2, FreeType, SDL2_ttf and SDL2_mixer are built once from Debian's sources into
# SKILLET_WEB_CACHE (default ~/.cache/skillet-web; scripts/web/build-libs.sh). The native game the
# checks compare with is SKILLET_NATIVE (default: the debug preset's, built here).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
case "${1:-}" in
  "") ;;
  --build) mode=build ;;
  --check) mode=check ;;
  *) echo "usage: scripts/web.sh [--build | --check]" >&2; exit 2 ;;
esac
step() { echo "== web: $* ($(date -u +%H:%M:%S))"; }

# Emscripten (~800 MB), Chromium (~400 MB), the library sources and builds (~1 GB) and the build tree.
cache="${SKILLET_WEB_CACHE:-$HOME/.cache/skillet-web}"
need_mb=4096
mkdir -p "$cache"
for dir in . "$cache" /usr; do
  free_mb=$(df -Pm "$dir" | awk 'NR == 2 {print $4}')
  if (( free_mb < need_mb )); then
    echo "web.sh: $(realpath "$dir") has $free_mb MB free; the web build needs about $need_mb MB" >&2
    exit 1
  fi
done

./scripts/install-deps.sh
wanted=(emscripten dpkg-dev fonttools)
[[ $mode == check ]] && wanted+=(chromium)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if (( ${#missing[@]} > 0 )); then
  step "installing ${missing[*]}"
  SUDO=""
  [[ "$(id -u)" -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

step "libraries"
SKILLET_WEB_PREFIX=$(SKILLET_WEB_CACHE="$cache" ./scripts/web/build-libs.sh)
export SKILLET_WEB_PREFIX
# Debian's emscripten finds its JavaScript optimiser's parser (acorn) among the packaged node modules.
export NODE_PATH=/usr/share/nodejs

step "build"
# The committed font subset must hold every text; where one was added since, this build makes its
# own (commit it with scripts/subset-font.py).
font="$PWD/platform/web/fonts/VL-PGothic-Regular.ttf"
if ! python3 scripts/subset-font.py --check; then
  python3 scripts/subset-font.py --output build/web/font 2>&1 | { grep -v '^WARNING: FFTM' || true; }
  font="$PWD/build/web/font/VL-PGothic-Regular.ttf"
fi
cmake --preset web -DSKILLET_WEB_FONT="$font" >/dev/null
cmake --build --preset web
# Emscripten's SDL ports download their sources at build time: none may be asked for.
if grep -n -e 'USE_SDL' build/web/build.ninja >&2; then
  echo "web.sh: a compile or link line asks for emscripten's SDL port (USE_SDL, above)" >&2
  exit 1
fi
node --no-experimental-fetch build/web/app/skillet_node.js --check-assets build/web/web-assets
site=build/web/site
rm -rf "$site"
mkdir -p "$site"
cp build/web/app/skillet.html "$site/index.html"
cp build/web/app/skillet.js build/web/app/skillet.wasm build/web/app/skillet.data "$site/"
cp platform/web/fonts/VL-PGothic-Regular.LICENSE.txt "$site/"
# The download's budget: the code at most 3.5 MB, the data package at most 1.5 MB.
too_large=0
for f in "$site"/skillet.wasm "$site"/skillet.data "$site"/skillet.js; do
  bytes=$(stat -c %s "$f")
  printf '  %-24s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$bytes" "$(gzip -9c "$f" | wc -c)"
  case $(basename "$f") in
    skillet.wasm) (( bytes <= 3500000 )) || { echo "web.sh: skillet.wasm is over 3.5 MB" >&2; too_large=1; } ;;
    skillet.data) (( bytes <= 1500000 )) || { echo "web.sh: skillet.data is over 1.5 MB" >&2; too_large=1; } ;;
  esac
done
(( too_large == 0 )) || exit 1

case $mode in
  build) ;;
  serve)
    step "serving $site (Ctrl-C ends it)"
    exec node tests/web/serve.mjs "$site" "${SKILLET_WEB_PORT:-8080}"
    ;;
  check)
    native="${SKILLET_NATIVE:-}"
    compare="${SKILLET_PNG_COMPARE:-}"
    if [[ -z "$native" || -z "$compare" ]]; then
      step "native build to compare with"
      cmake --preset debug >/dev/null
      cmake --build --preset debug --target skillet png_compare
      native="${native:-build/debug/app/skillet}"
      compare="${compare:-build/debug/tests/png_compare}"
    fi
    step "node against native"
    tests/web/same-dumps.sh "$native" build/web/app/skillet_node.js
    (cd build/web && SKILLET_SOURCE_DIR="$PWD/../.." node --no-experimental-fetch tests/determinism_tests.js --gtest_brief=1)
    step "browser"
    node tests/web/browser-test.mjs "$site" "$native" "$compare"
    ;;
esac
