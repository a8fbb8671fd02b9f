#!/usr/bin/env bash
# A long unattended --autoplay run passes the interstitials the ad stand-in shows between
# stages: the bot taps the close button once it shows, the ad hides on the next frame and the
# next stage starts. The consent of the first start is given first by scripted taps.
# Usage: autoplay-interstitial.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/consent.json" <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"}]}
JSON
fail() {
  echo "autoplay-interstitial: $*"
  exit 1
}
"$skillet" --headless --frames 120 --assets "$assets" --data-dir "$work/data" --input "$work/consent.json" \
  >"$work/consent.out" 2>&1 || fail "the consent run failed: $(tail -5 "$work/consent.out")"
"$skillet" --headless --autoplay --seed 5 --frames 4000 --assets "$assets" --data-dir "$work/data" \
  --log "$work/run.log" --dump-state "$work/dump.json" >"$work/run.out" 2>&1 || fail "the autoplay run failed"
taps=$(grep -c '\[AutoPlayer\] taps LocalAdInterstitial/CloseButton$' "$work/run.log")
[[ $taps -ge 2 ]] || fail "the bot closed $taps interstitials, expected at least 2"
# Each tap is the press; the release on the next frame is the click that hides the ad.
while read -r frame; do
  grep -qx "f=$((frame + 1)) Interstitial hidden: \[adUnitId\]skillet-interstitial-android" "$work/run.log" ||
    fail "the interstitial tapped at frame $frame did not hide on the next frame"
done < <(sed -n 's/^f=\([0-9]*\) \[AutoPlayer\] taps LocalAdInterstitial\/CloseButton$/\1/p' "$work/run.log")
stages=$(sed -n 's/^  "stagesStarted": \([0-9]*\),$/\1/p' "$work/dump.json")
[[ ${stages:-0} -gt $taps ]] || fail "$stages stages started after $taps interstitials"
echo "autoplay-interstitial: ok ($taps interstitials closed, $stages stages)"
