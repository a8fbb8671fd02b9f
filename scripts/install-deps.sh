#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: packages already present are
# skipped, so a second run does nothing but check.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config clang git python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libglm-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  fonts-vlgothic sox libsox-fmt-mp3 xdg-utils
  libbullet-dev libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
