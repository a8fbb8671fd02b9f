#!/usr/bin/env bash
# Checks that every C++ file of the tree keeps the committed .clang-format (clang-format 14, as
# in Debian 12). Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $tool ]] || ! "$tool" --version | grep -q 'version 14\.'; then
  echo "check-format: clang-format 14 is needed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
else
  mapfile -t files < <(find engine framework game platform app tests bench fuzz examples \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) 2>/dev/null | sort)
fi
if [[ ${1:-} == --fix ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$tool" -i
  exit 0
fi
report=$(printf '%s\0' "${files[@]}" | xargs -0 "$tool" --dry-run --Werror 2>&1 |
  sed -nE 's/^([^ ]+):[0-9]+:[0-9]+: (error|warning): code should be clang-formatted.*$/\1/p' | sort -u || true)
if [[ -n $report ]]; then
  sed 's/$/: not formatted (scripts\/check-format.sh --fix formats it)/' <<<"$report"
  exit 1
fi
echo "check-format: ${#files[@]} files keep .clang-format"
