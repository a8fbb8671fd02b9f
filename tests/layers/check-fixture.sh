#!/usr/bin/env bash
# The layer check refuses each wrong include of the fixture tree, one line each, and fails: an
# include across the layers, of the scene flow from the game data, of an internal header from
# outside its module and its tests.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../../scripts/check-layers.sh" "$here/fixture")
rc=$?
if [[ $rc -ne 1 ]]; then
  echo "check-layers exited $rc on the fixture, expected 1"
  exit 1
fi
diff -u "$here/expected.txt" <(printf '%s\n' "$out")
