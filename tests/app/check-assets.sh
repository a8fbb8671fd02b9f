#!/usr/bin/env bash
# skillet --check-assets over the game's own assets (no problem, exit 0) and over a folder of
# broken files (one line per problem, exactly as expected, and exit 1). Usage: check-assets.sh SKILLET ASSETS
set -uo pipefail
skillet=$(realpath "$1")
assets=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! out=$("$skillet" --check-assets "$assets" 2>&1); then
  printf '%s\n' "$out"
  echo "the game's assets have problems"
  exit 1
fi
cd "$here"
out=$("$skillet" --check-assets broken_assets 2>&1)
rc=$?
if [[ $rc -ne 1 ]]; then
  printf '%s\n' "$out"
  echo "--check-assets exited $rc over the broken files, expected 1"
  exit 1
fi
diff -u broken_assets.expected <(printf '%s\n' "$out")
