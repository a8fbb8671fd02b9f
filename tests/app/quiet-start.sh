#!/usr/bin/env bash
# A windowed start on a machine without a sound card says so in one line: no "ALSA lib" lines
# of the drivers that cannot work there, no Mesa notice of the GL option the game sets itself.
# A GL option the user sets is still announced by Mesa. Skipped (exit 0, says so) with a card.
# Usage: quiet-start.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "quiet-start: $*"
  exit 1
}
if [[ -r /proc/asound/cards ]] && ! grep -q 'no soundcards' /proc/asound/cards && [[ -s /proc/asound/cards ]]; then
  echo "quiet-start: skipped, this machine has a sound card"
  exit 0
fi
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER -u MESA_DEBUG SDL_VIDEODRIVER=offscreen "$@" \
    "$skillet" --frames 20 --assets "$assets" --data-dir "$work/data" 2>&1
}
out=$(run) || fail "the run failed: $(tail -5 <<<"$out")"
grep -q '^ALSA lib' <<<"$out" && fail "ALSA wrote: $(grep -m1 '^ALSA lib' <<<"$out")"
grep -q '^ATTENTION' <<<"$out" && fail "Mesa wrote: $(grep -m1 '^ATTENTION' <<<"$out")"
lines=$(grep -c '^\[info\] \[SdlPlatform\] no sound device (.*); the game plays silently$' <<<"$out")
[[ $lines -eq 1 ]] || fail "$lines lines about the missing sound device, expected 1"
out=$(run mesa_glthread=false) || fail "the run with mesa_glthread=false failed"
grep -qx 'ATTENTION: default value of option mesa_glthread overridden by environment.' <<<"$out" ||
  fail "the user's own mesa_glthread was not announced"
echo "quiet-start: ok"
