#!/usr/bin/env bash
# The Windows build: cross-builds everything (library, plug-in DLL, simulated
# host, stand-in Zelvane with its live library, tests) for 64-bit Windows with
# MinGW-w64 and runs the whole test suite under Wine in a fresh Wine prefix.
#
#   BUILD_DIR   build folder (default build-windows)
#   JOBS        parallel build and test jobs (default: the number of cores)
#   CMAKE_ARGS  further arguments for configuring the project
#   TARGETS     build only these targets (default: all)
#   TESTS       run only the tests whose names match this regular expression
#
# tinyxml2 and GoogleTest are built for Windows from Debian's sources
# (tinyxml2's source package, the googletest package's /usr/src/googletest)
# once, and kept in the build folder's deps/ until their version changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD_DIR:-build-windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
jobs="${JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# --- Packages: the cross compiler, Wine and what the dependencies need -------
need=()
for pkg in cmake make g++-mingw-w64-x86-64-posix wine wine64 googletest xz-utils; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${need[@]}" || {
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${need[@]}"
  }
fi

# --- Dependencies for the cross target, cached in the build folder -----------
deps="$build/deps"
prefix="$deps/prefix"
gtest_version="$(dpkg-query -W -f '${Version}' googletest)"
stamp="$deps/built-gtest-$gtest_version"

# tinyxml2's Debian source package, fetched with apt through lists of our own
# (the machine's apt configuration may carry no deb-src entries).
fetch_tinyxml2_source() {
  local apt="$deps/apt"
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/source"
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src http://deb.debian.org/debian $suite main" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
              -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update >"$apt/update.log"
  (cd "$apt/source" && apt-get "${opts[@]}" source --download-only tinyxml2 >"$apt/source.log")
  local orig
  orig="$(ls "$apt"/source/tinyxml2_*.orig.tar.* | head -n 1)"
  rm -rf "$deps/tinyxml2-src"
  mkdir -p "$deps/tinyxml2-src"
  tar -xf "$orig" -C "$deps/tinyxml2-src" --strip-components=1
  basename "$orig" >"$deps/tinyxml2-src/.origin"
}

if [ ! -f "$deps/tinyxml2-src/CMakeLists.txt" ] || [ ! -f "$prefix/include/tinyxml2.h" ]; then
  echo "windows-test: building tinyxml2 for Windows"
  fetch_tinyxml2_source
  cmake -S "$deps/tinyxml2-src" -B "$deps/tinyxml2-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dtinyxml2_BUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/tinyxml2-configure.log"
  cmake --build "$deps/tinyxml2-build" -j"$jobs" >"$deps/tinyxml2-build.log"
  cmake --install "$deps/tinyxml2-build" >"$deps/tinyxml2-install.log"
fi

if [ ! -f "$stamp" ]; then
  echo "windows-test: building GoogleTest $gtest_version for Windows"
  rm -rf "$deps/googletest-build" "$deps"/built-gtest-*
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$deps/googletest-configure.log"
  cmake --build "$deps/googletest-build" -j"$jobs" >"$deps/googletest-build.log"
  cmake --install "$deps/googletest-build" >"$deps/googletest-install.log"
  touch "$stamp"
fi

# --- The project ---------------------------------------------------------------
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
  -DZV_WERROR=ON ${CMAKE_ARGS:-}
if [ -n "${TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" -j"$jobs" --target ${TARGETS}
else
  cmake --build "$build" -j"$jobs"
fi

# --- A fresh Wine prefix, and the tests ----------------------------------------
export WINEPREFIX="$build/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers on a machine without a display or network.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, so that every test does not start its own.
wineserver --persistent
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
echo "windows-test: creating the Wine prefix"
wine wineboot --init >"$build/wineboot.log" 2>&1

ctest_args=(--test-dir "$build" --output-on-failure -j"$jobs" --timeout 300)
[ -n "${TESTS:-}" ] && ctest_args+=(-R "$TESTS")
ctest "${ctest_args[@]}"
