#!/usr/bin/env bash
# The layer check refuses each wrong include of the fixture tree, one line each, and fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../../scripts/check-layers.sh" "$here/fixture")
rc=$?
if [[ $rc -ne 1 ]]; then
  echo "check-layers exited $rc on the fixture, expected 1"
  exit 1
fi
diff -u "$here/expected.txt" <(printf '%s\n' "$out")
