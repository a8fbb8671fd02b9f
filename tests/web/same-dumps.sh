#!/usr/bin/env bash
# The web build's game under node against the native one: three seeded headless scenarios (an input
# file, service settings, a seed each) give byte-identical state dumps and the same log lines.
# Usage: same-dumps.sh NATIVE_SKILLET NODE_SKILLET_JS
set -uo pipefail
native=$(realpath "$1")
web=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat >consent-and-drag.json <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"},
            {"frame": 300, "down": [360, 300]}, {"frame": 320, "move": [470, 300]}, {"frame": 380, "move": [250, 320]},
            {"frame": 460, "move": [400, 300]}, {"frame": 700, "up": true}]}
JSON
cat >optout.json <<'JSON'
{"events": [{"frame": 60, "tap": "PrivacyPolicyWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 70, "tap": "PrivacyPolicyWindow/Panel/OKButton"},
            {"frame": 200, "tap": "SettingButton"}, {"frame": 240, "tap": "OptoutWindow/Panel/ConfirmRow/ConfirmToggle"},
            {"frame": 300, "tap": "OptoutWindow/Panel/CloseButton"},
            {"frame": 340, "down": [360, 300]}, {"frame": 360, "move": [200, 300]}, {"frame": 600, "up": true}]}
JSON
cat >faults.json <<'JSON'
{"seed": 5, "ads": {"fillRate": 0.5, "loadErrors": ["NoFill", "NetworkError"], "loadDelay": 0.8},
 "analytics": {"fetchOutcome": "throttled", "fetchDelay": 1.5}, "attribution": {"authorizationStatus": 2}}
JSON
cat >weave.json <<'JSON'
{"events": [{"frame": 200, "down": [360, 300]}, {"frame": 240, "move": [520, 310]}, {"frame": 420, "move": [200, 300]},
            {"frame": 640, "move": [430, 290]}, {"frame": 900, "move": [300, 300]}, {"frame": 1100, "up": true},
            {"frame": 1700, "down": [360, 300]}, {"frame": 1760, "move": [480, 300]}, {"frame": 2100, "up": true}]}
JSON
echo '{"ads": {"initializeDelay": 0.3, "displayTime": 1.0}}' >quick-ads.json
echo '{"seed": 2, "analytics": {"fetchOutcome": "error"}}' >fetch-error.json

failed=0
# scenario NAME ARGS...: the same run on both builds, in fresh data folders.
scenario() {
  local name="$1"
  shift
  "$native" --headless --data-dir "native-$name" --dump-state "native-$name.json" --log "native-$name.log" "$@" \
    >/dev/null 2>&1
  node --no-experimental-fetch "$web" --headless --data-dir "web-$name" --dump-state "web-$name.json" \
    --log "web-$name.log" "$@" >/dev/null 2>&1
  if [[ ! -s "native-$name.json" ]] || ! cmp -s "native-$name.json" "web-$name.json"; then
    echo "FAIL $name: the state dumps differ"
    diff <(tr ',' '\n' <"native-$name.json") <(tr ',' '\n' <"web-$name.json") | head -10
    failed=1
  fi
  # The last line names the dump's own file.
  if ! diff <(sed '$d' "native-$name.log") <(sed '$d' "web-$name.log") >/dev/null; then
    echo "FAIL $name: the logs differ"
    diff <(sed '$d' "native-$name.log") <(sed '$d' "web-$name.log") | head -10
    failed=1
  fi
}
scenario consent-and-drag --seed 3 --frames 900 --input consent-and-drag.json --services fetch-error.json --progression
scenario optout --seed 7 --frames 700 --input optout.json --services faults.json
scenario two-stages --seed 11 --frames 2400 --input weave.json --accept-consent --services quick-ads.json --progression
[[ $failed -eq 0 ]] && echo "same-dumps: three scenarios give the same dump and log natively and under node"
exit $failed
