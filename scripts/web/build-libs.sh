#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SDL2_mixer for the web, once, into a cache folder outside the
# source tree ($SKILLET_WEB_CACHE, default ~/.cache/skillet-web): Debian's source packages,
# fetched through a private source list (the machine's apt settings stay as they are), built as
# static libraries with emcmake. Emscripten's own ports download their sources, which this
# machine cannot, so nothing here uses them.
#   scripts/web/build-libs.sh            # prints the prefix the libraries are installed in
set -euo pipefail

cache="${SKILLET_WEB_CACHE:-$HOME/.cache/skillet-web}"
prefix="$cache/prefix"
stamp="$prefix/.built-v1"
if [[ -f "$stamp" ]]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache/apt/lists/partial" "$cache/src" "$cache/build"

# The mirror and suite of the machine's own Debian sources (deb822 or one-line form).
mirror="" suite=""
for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
  [[ -f "$f" ]] || continue
  if [[ "$f" == *.sources ]]; then
    mirror=$(awk '/^URIs:/ {print $2; exit}' "$f")
    suite=$(awk '/^Suites:/ {print $2; exit}' "$f")
  else
    read -r mirror suite < <(awk '$1 == "deb" && $2 !~ /^\[/ && $2 ~ /debian\/?$/ {print $2, $3; exit}' "$f") || true
  fi
  [[ -n "$mirror" && -n "$suite" ]] && break
done
if [[ -z "$mirror" || -z "$suite" ]]; then
  echo "build-libs.sh: no Debian mirror found in /etc/apt/sources.list(.d)" >&2
  exit 1
fi
echo "deb-src $mirror $suite main" > "$cache/apt/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$cache/apt/lists" -o APT::Sandbox::User=root)

packages=(libsdl2 freetype libsdl2-ttf libsdl2-mixer)
cd "$cache/src"
if ! ls libsdl2-mixer-*/CMakeLists.txt >/dev/null 2>&1 || ! ls libsdl2-ttf-*/CMakeLists.txt >/dev/null 2>&1 \
   || ! ls freetype-*/CMakeLists.txt >/dev/null 2>&1 || ! ls libsdl2-2*/CMakeLists.txt >/dev/null 2>&1; then
  apt-get "${apt_private[@]}" -qq update
  apt-get "${apt_private[@]}" -qq source --download-only "${packages[@]}"
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
fi
src() { ls -d "$cache/src/$1"-[0-9]*/ | head -1; }

# Debian's emscripten finds its JavaScript optimiser's parser (acorn) among the packaged node modules.
export NODE_PATH=/usr/share/nodejs
jobs="${SKILLET_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
(( jobs > 5 )) && jobs=5
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-Os -fwasm-exceptions")
build() {  # name, source dir, cmake options...
  local name="$1" dir="$2"
  shift 2
  echo "== web library $name" >&2
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" "${common[@]}" "$@" >"$cache/build/$name.log" 2>&1 \
    || { tail -30 "$cache/build/$name.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 \
    && cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 \
    || { tail -30 "$cache/build/$name.log" >&2; exit 1; }
}

build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_INSTALL=ON
build sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON
touch "$stamp"
echo "$prefix"
