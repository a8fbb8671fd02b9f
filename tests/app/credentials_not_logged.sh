#!/bin/sh
# A whole headless run with its own credentials and an analytics, ads and attribution set-up
# must not write the SDK key or the app token anywhere in its output, its state dump or its data
# folder.
set -eu
skillet="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
key="cred-test-key-$$-q8z"
token="cred-test-token-$$-w3x"
printf '{"maxSdkKey": "%s", "adjustAppToken": "%s"}\n' "$key" "$token" > "$work/credentials.json"
# A consented user, so the run goes past the consent window to every service.
mkdir -p "$work/data/Save"
printf '{"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false}\n' \
    > "$work/data/Save/user_data.json"
"$skillet" --headless --frames 1800 --data-dir "$work/data" --credentials "$work/credentials.json" \
    --dump-state "$work/dump.json" \
    > "$work/out.txt" 2>&1
if grep -r -q -e "$key" -e "$token" "$work/out.txt" "$work/dump.json" "$work/data"; then
    echo "a credential appears in the run's output or data:" >&2
    grep -r -n -e "$key" -e "$token" "$work/out.txt" "$work/dump.json" "$work/data" >&2
    exit 1
fi
grep -q "Max SDK Initialize begin" "$work/out.txt" || { echo "the ad service was never started" >&2; exit 1; }
[ -s "$work/dump.json" ] || { echo "no state dump was written" >&2; exit 1; }
