#!/usr/bin/env bash
# The ad stand-in takes every interstitial show and never answers it. An --autoplay run goes on
# to the next stage 10 s after each goal, and after each such show the next interstitial loads,
# so the next goal shows one again. Usage: unanswered-interstitial.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "unanswered-interstitial: $*"
  exit 1
}
cat >"$work/consent.json" <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"}]}
JSON
echo '{"ads": {"showNeverAnswers": true}}' >"$work/services.json"
timeout 120 "$skillet" --headless --frames 120 --assets "$assets" --data-dir "$work/data" --input "$work/consent.json" \
  >"$work/consent.out" 2>&1 || fail "the consent run failed: $(tail -5 "$work/consent.out")"
timeout 300 "$skillet" --headless --autoplay --seed 5 --frames 4600 --assets "$assets" --data-dir "$work/data" \
  --services "$work/services.json" --log "$work/run.log" >"$work/run.out" 2>&1 ||
  fail "the autoplay run failed: $(tail -5 "$work/run.out")"
unanswered='\[MainGameSceneController\] no answer to the interstitial after 10 s; next stage'
shows=$(grep -c "$unanswered" "$work/run.log")
[[ $shows -ge 2 ]] || fail "$shows unanswered shows, expected at least 2 (no interstitial was ready at the next goal)"
# After each unanswered show, an interstitial loads before the next show.
awk -v pattern="$unanswered" '
  $0 ~ pattern { if (waiting) exit 1; waiting = 1; next }
  /Interstitial loaded: / { waiting = 0 }
  END { exit waiting }' "$work/run.log" || fail "an unanswered show was not followed by a load: $(grep -n "$unanswered\|Interstitial loaded" "$work/run.log")"
echo "unanswered-interstitial: ok ($shows unanswered shows, each followed by a load)"
