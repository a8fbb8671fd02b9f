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
  --log "$work/consent.log" --dump-state "$work/consent-dump.json" \
  >"$work/consent.out" 2>&1 || fail "the consent run failed: $(tail -5 "$work/consent.out")"
# The OK tap's release (frame 71) saves the consent, clicks and starts analytics: the dump's
# service calls and sounds name the frame the log names.
grep -qx 'f=71 \[GDDBuilder\] user_data save start' "$work/consent.log" || fail "no consent save logged at frame 71"
python3 - "$work/consent-dump.json" <<'PY' || fail "the dump's frames differ from the log's"
import json, sys
dump = json.load(open(sys.argv[1]))
check = [c["frame"] for c in dump["services"]["calls"] if c["call"] == "CheckAndFixDependencies"]
clicks = [a["frame"] for a in dump["audio"] if a["event"] == "start" and a["name"] == "Click"]
print("analytics check at", check, "clicks at", clicks)
sys.exit(0 if check == [71] and clicks[-1:] == [71] else 1)
PY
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
