#!/usr/bin/env bash
# Fails when a C++ source or header of the tree is not formatted as
# .clang-format says. The formatter is pinned to one Debian package
# (clang-format-14) that scripts/setup.sh installs, so every machine formats
# the same way. FIX=1 formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${FIX:-0}" = 1 ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above are not formatted; run FIX=1 bash scripts/check-format.sh" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
