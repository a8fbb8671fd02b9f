#!/usr/bin/env bash
# The local service stand-ins' files in the data folder: a pipe or a giant in place of the
# instance id is refused without blocking; links are never written through; on a full disk each
# id gets one error line and no empty file is left; a remote-values address that leaves the
# asset folder is refused. Usage: service-files.sh SKILLET
set -uo pipefail
skillet=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A consented user, so the run reaches the analytics and attribution stand-ins.
fresh() {
  rm -rf "$work/data"
  mkdir -p "$work/data/Save" "$work/data/Services"
  printf '{"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false}\n' \
    >"$work/data/Save/user_data.json"
}
run() {
  out=$(timeout 60 "$skillet" --headless --frames 300 --data-dir "$work/data" "$@" 2>&1)
  rc=$?
}
# has LINE: the last run exited 0 and printed LINE.
has() {
  if [[ $rc -ne 0 ]] || ! grep -qxF -- "$1" <<<"$out"; then
    echo "FAIL exit $rc (expected 0), expected the line: $1"
    printf '%s\n' "$out" | grep -v '^\[info\]' | tail -5
    failed=1
  fi
}
services="$work/data/Services"

fresh
mkfifo "$services/analytics_instance_id"
run
has "[error] [LocalAnalytics] cannot read the instance id: $services/analytics_instance_id (a named pipe, not a regular file)"

fresh
truncate -s 4G "$services/analytics_instance_id"
run
has "[error] [LocalAnalytics] cannot read the instance id: $services/analytics_instance_id (larger than 4096 bytes)"

fresh
echo "outside" >"$work/outside"
ln -s "$work/outside" "$services/analytics_instance_id"
ln -s "$work/nowhere" "$services/attribution_device_id"
run
[[ $rc -eq 0 ]] || { echo "FAIL a run with links in the data folder exited $rc"; failed=1; }
[[ $(cat "$work/outside") == outside ]] || { echo "FAIL the instance id was written through a link"; failed=1; }
[[ ! -e "$work/nowhere" ]] || { echo "FAIL the device id was written through a link"; failed=1; }

# A full disk: writes fail with EFBIG once the file size limit is 0 (SIGXFSZ ignored).
fresh
out=$( (trap '' XFSZ; ulimit -f 0; exec timeout 60 "$skillet" --headless --frames 300 --data-dir "$work/data") 2>&1)
rc=$?
has "[error] [LocalAnalytics] cannot write the instance id: $services/analytics_instance_id (write: File too large)"
has "[error] [LocalAttribution] cannot write the device id: $services/attribution_device_id (write: File too large)"
for id in analytics_instance_id attribution_device_id; do
  [[ ! -e "$services/$id" ]] || { echo "FAIL a failed write left $id behind ($(stat -c %s "$services/$id") bytes)"; failed=1; }
done

fresh
echo '{"analytics": {"remoteConfigFile": "../../etc/passwd"}}' >"$work/services.json"
run --services "$work/services.json"
has "[error] [ServiceSettings] services settings refused, using the defaults: $work/services.json: analytics.remoteConfigFile: the path contains '..'"
exit $failed
