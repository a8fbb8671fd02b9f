#!/usr/bin/env bash
# The look of a run: seeded autoplay runs of stages 0, 1 and 2 (a consented user) are shot at
# frames 500 and 530; in each pair no one colour may cover more than half of the first shot and
# at least 15 % of the pixels must change between them (the counter streams past). And over the
# whole first run of each stage, from the run camera up to the result camera, no one object may
# cover more than a tenth of the screen (skillet --object-coverage).
# Usage: look-stats.sh SKILLET LOOK_STATS ASSETS
set -uo pipefail
skillet=$1
stats=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for stage in 0 1 2; do
  for frame in 500 530; do
    data=$work/data-$stage-$frame
    mkdir -p "$data/Save"
    echo '{"consentPrivacyPolicyVersion":1,"isTrackingEnable":true,"isDoNotSellMyInformation":false}' \
      >"$data/Save/user_data.json"
    "$skillet" --headless --seed 1 --assets "$assets" --data-dir "$data" --stage "$stage" --autoplay \
      --frames $((frame + 1)) --screenshot "$work/stage$stage-$frame.png" --at-frame "$frame" \
      >"$work/run-$stage-$frame.out" 2>&1 || { tail -20 "$work/run-$stage-$frame.out"; failed=1; }
  done
  "$stats" "$work/stage$stage-500.png" "$work/stage$stage-530.png" 50 15 || failed=1

  data=$work/data-$stage-coverage
  mkdir -p "$data/Save"
  cp "$work/data-$stage-500/Save/user_data.json" "$data/Save/"
  line=$("$skillet" --headless --seed 1 --assets "$assets" --data-dir "$data" --stage "$stage" --autoplay \
    --frames 4000 --object-coverage 2>&1 | grep -o '\[Coverage\].*')
  echo "stage $stage: ${line:-no coverage line}"
  share=$(sed -n 's/.* covers \([0-9.]*\) % of the screen.*up to the result camera)$/\1/p' <<<"$line")
  if [[ -z $share ]] || ! awk -v s="$share" 'BEGIN { exit !(s <= 10) }'; then
    echo "look-stats: stage $stage: an object covers more than 10 % of the screen, or the run did not reach the result camera"
    failed=1
  fi
done
[[ $failed -eq 0 ]] && echo "look-stats: ok"
exit $failed
