#!/usr/bin/env bash
# A scene the boot changes to (Preload, then MainGame) that cannot be loaded, missing or a folder
# in place of its file, ends the run with its one line and exit 1 instead of idling for ever.
# Usage: boot-scenes.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for scene in Preload MainGame; do
  for kind in missing folder; do
    # The game's assets, with the one scene taken out or replaced by a folder.
    rm -rf "$work/assets" "$work/data"
    cp -r "$assets" "$work/assets"
    mkdir -p "$work/data/Save"
    rm "$work/assets/Scenes/$scene.scene"
    [[ $kind == folder ]] && mkdir "$work/assets/Scenes/$scene.scene"
    # A consented user, so the boot goes on past the consent window to MainGame.
    printf '{"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false}\n' \
      >"$work/data/Save/user_data.json"
    if [[ $kind == missing ]]; then
      want="[error] Scene '$scene' couldn't be loaded: Scenes/$scene.scene: no such file in $work/assets"
    else
      want="[error] Scene '$scene' couldn't be loaded: Scenes/$scene.scene: not a file: $work/assets/Scenes/$scene.scene"
    fi
    out=$(timeout 60 "$skillet" --headless --frames 3000 --assets "$work/assets" --data-dir "$work/data" 2>&1)
    rc=$?
    errors=$(grep -v '^\[info\]' <<<"$out")
    if [[ $rc -ne 1 || "$errors" != "$want" ]]; then
      echo "FAIL $scene $kind: exit $rc (expected 1); expected the one line: $want"
      printf '%s\n' "$errors" | tail -5
      failed=1
    fi
  done
done
exit $failed
