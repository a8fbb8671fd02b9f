#!/usr/bin/env bash
# Runs the game binary headless twice on a fresh data folder: a first start that writes the save
# file, then a later start that reads it. Each must boot to "Preload" and exit 0; under the
# asan preset the leak check runs at each exit. Usage: first-and-later-start.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for start in first later; do
  out=$("$skillet" --headless --frames 240 --assets "$assets" --data-dir "$data" 2>&1)
  rc=$?
  if [[ $rc -ne 0 ]]; then
    printf '%s\n' "$out" | tail -40
    echo "the $start start exited $rc"
    exit 1
  fi
  if ! grep -q "シーン切り替え done" <<<"$out"; then
    printf '%s\n' "$out" | tail -40
    echo "the $start start did not reach Preload"
    exit 1
  fi
  if [[ ! -s $data/Save/user_data.json ]]; then
    echo "the $start start left no save file"
    exit 1
  fi
done
grep -q "user_data build done" <<<"$out" || { echo "the later start did not read the save file"; exit 1; }
echo "first and later start: ok"
