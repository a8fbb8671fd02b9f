#!/usr/bin/env bash
# --accept-consent gives the consent through the taps a player gives: on a first start the
# consent window's switch, then its OK; after a policy change the notice's; on a start already
# consented nothing. Each case checks the exact tap lines and frames, that the consent was saved
# after the OK, and that the run went on to the main game.
# Usage: accept-consent.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "accept-consent: $*"
  exit 1
}
save() { # VERSION DIR: a user who consented to that policy version
  mkdir -p "$2/Save"
  echo "{\"consentPrivacyPolicyVersion\":$1,\"isTrackingEnable\":true,\"isDoNotSellMyInformation\":false}" \
    >"$2/Save/user_data.json"
}
window_taps() { # WINDOW: the two tap lines on that window, at the frames they come
  printf 'f=23 [ConsentTaps] taps %s/Panel/ConfirmRow/ConfirmToggle\nf=25 [ConsentTaps] taps %s/Panel/OKButton\n' \
    "$1" "$1"
}
# name | saved consent version (none: a first start) | expected tap lines
cases=(
  "first start|none|$(window_taps PrivacyPolicyWindow)"
  "policy changed|0|$(window_taps PrivacyPolicyUpdateNotificationWindow)"
  "consented|1|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name version expected <<<"$entry"
  expected=${entry#*|*|}
  dir="$work/${name// /-}"
  [[ $version == none ]] || save "$version" "$dir"
  "$skillet" --headless --accept-consent --seed 3 --frames 300 --assets "$assets" --data-dir "$dir" \
    --log "$dir.log" --dump-state "$dir.json" >"$dir.out" 2>&1 || fail "$name: the run failed: $(tail -3 "$dir.out")"
  got=$(grep '\[ConsentTaps\]' "$dir.log")
  [[ $got == "$expected" ]] || fail "$name: the taps were
$got
expected
$expected"
  if [[ -n $expected ]]; then
    # The OK's release (frame 26) saves the consent.
    grep -qx 'f=26 \[GDDBuilder\] user_data save start' "$dir.log" || fail "$name: no consent save at frame 26"
  fi
  python3 - "$dir.json" <<'PY' || fail "$name: the consent is not in the dump or the main game did not start"
import json, sys
dump = json.load(open(sys.argv[1]))
sys.exit(0 if dump["userData"]["consentPrivacyPolicyVersion"] == 1 and dump["stagesStarted"] == 1 else 1)
PY
done
echo "accept-consent: ok (${#cases[@]} cases)"
