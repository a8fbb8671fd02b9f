#!/usr/bin/env bash
# The game's look against the reference screenshots in docs/: the shots of
# scripts/reference-shots.sh are made anew and each must match its reference within a small
# tolerance (a few pixels may differ in the last bits of an edge), so a change that breaks the
# look fails. With SKILLET_UPDATE_REFERENCES=1 the references are rewritten instead.
# Usage: reference-shots.sh SKILLET PNG_COMPARE SOURCE_DIR
set -uo pipefail
skillet=$1
compare=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=(title consent stage0 goal settings)
if [[ -n ${SKILLET_UPDATE_REFERENCES:-} ]]; then
  "$source/scripts/reference-shots.sh" "$skillet" "$source/docs" "${names[@]}" || exit 1
  echo "reference-shots: references rewritten"
  exit 0
fi
"$source/scripts/reference-shots.sh" "$skillet" "$work" "${names[@]}" || exit 1
failed=0
for name in "${names[@]}"; do
  # 8 levels per channel, and at most 0.1 % of the pixels beyond that.
  "$compare" "$work/$name.png" "$source/docs/$name.png" 8 920 || {
    cp "$work/$name.png" "${TMPDIR:-/tmp}/skillet-shot-$name.png"
    echo "reference-shots: $name differs from docs/$name.png (image written to ${TMPDIR:-/tmp}/skillet-shot-$name.png)"
    failed=1
  }
done
[[ $failed -eq 0 ]] && echo "reference-shots: ok"
exit $failed
