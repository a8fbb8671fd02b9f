#!/usr/bin/env bash
# The start-up figures count from the game's own start: a process that ran something else before
# it exec'd the game (here a 1.5 s wait) counts from the game's load, and says so in one line;
# a game started as a process of its own says nothing of it.
# Usage: exec-start.sh SKILLET ASSETS
set -uo pipefail
skillet=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "exec-start: $*"
  exit 1
}
run=("$skillet" --headless --frames 1 --assets "$assets" --data-dir "$work/data")
bash -c 'sleep 1.5; exec "$@"' exec-start "${run[@]}" >"$work/exec.out" 2>&1 || fail "the exec'd run failed"
grep -qE "^\[info\] \[skillet\] the process ran 1[5-9][0-9]{2} ms before it exec'd the game: start-up figures count from the game's load$" \
  "$work/exec.out" || fail "no line of the time before the exec: $(head -3 "$work/exec.out")"
"${run[@]}" >"$work/own.out" 2>&1 || fail "the run of its own failed"
! grep -q "exec'd the game" "$work/own.out" || fail "a process of its own told of an exec"
echo "exec-start: ok"
