#!/usr/bin/env bash
# Syntax check of the Windows build with the MinGW-w64 cross compiler: the
# Win32 forms of the platform layer, the platform sources both forms share,
# and every product source of the scene library and the plug-in. Nothing is
# linked or run. CXX may name another cross compiler.
#
# Only tinyxml2's header is taken from the host's /usr/include, through a
# folder of its own, so that a POSIX header included by product code is
# reported rather than found there.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx="${CXX:-x86_64-w64-mingw32-g++-posix}"
if ! command -v "$cxx" >/dev/null; then
  echo "check-win32: $cxx not found (apt-get install g++-mingw-w64-x86-64-posix)" >&2
  exit 2
fi

headers="$(mktemp -d)"
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/tinyxml2.h "$headers/tinyxml2.h"

sources=()
for f in src/platform/*.cpp; do
  case "$f" in *_posix.cpp) continue ;; esac
  sources+=("$f")
done
sources+=(src/importers/sceneapi/*.cpp)
while IFS= read -r f; do sources+=("$f"); done < <(find src/creo_plugin -name '*.cpp' | sort)

failed=0
for f in "${sources[@]}"; do
  if ! "$cxx" -fsyntax-only -std=c++17 -Wall -Wextra -Werror \
      -Isrc -Isrc/importers/sceneapi -Isrc/creo_plugin -I"$headers" "$f"; then
    echo "check-win32: $f does not compile for Windows" >&2
    failed=1
  fi
done
if [ "$failed" -eq 0 ]; then
  echo "check-win32: ${#sources[@]} sources compile for Windows"
fi
exit "$failed"
