#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (under ASan and UBSan) and
# runs each for a bounded time on its saved corpus and dictionary. Exits
# non-zero when any target finds a crash, a sanitizer report, a broken
# promise of its reader, a timeout or runaway memory; the input that did it
# lands in $FUZZ_OUT (crash-*, timeout-*, oom-*, leak-*).
#
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_TARGETS   targets to run (default: all, see fuzz/CMakeLists.txt)
#   FUZZ_PARALLEL  targets run at the same time (default 2)
#   FUZZ_MERGE=1   afterwards, add the new inputs that reach new code to
#                  fuzz/corpus/<target>/ (to be committed)
#   FUZZ_BUILD_DIR build tree (default build-fuzz); FUZZ_OUT (default
#                  $FUZZ_BUILD_DIR/fuzz-out)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
install_packages() {
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "$@" || {
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "$@"
  }
}
command -v clang++ >/dev/null || install_packages clang
# libFuzzer's runtime comes with the compiler-rt package of the installed clang.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  major="$(clang++ -dumpversion | cut -d. -f1)"
  install_packages "libclang-rt-${major}-dev"
fi

build="${FUZZ_BUILD_DIR:-build-fuzz}"
out="${FUZZ_OUT:-$build/fuzz-out}"
seconds="${FUZZ_SECONDS:-60}"
parallel="${FUZZ_PARALLEL:-2}"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZV_FUZZ=ON -DZV_BENCH=OFF >/dev/null
cmake --build "$build" --target zv_fuzzers -j"$(nproc)"

targets="${FUZZ_TARGETS:-$(cd fuzz && ls ./*_fuzz.cpp | sed 's#^\./##; s#\.cpp$##')}"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One target: new inputs go to a scratch folder, the saved corpus is read only.
run_target() {
  local target="$1" scratch="$out/$1.corpus" dict=()
  mkdir -p "$scratch"
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  if "$build/fuzz/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/$target-" -print_final_stats=1 "$scratch" "fuzz/corpus/$target" \
      >"$out/$target.log" 2>&1; then
    echo "fuzz: $target: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $target: FINDING, see $out/$target.log"
    tail -n 40 "$out/$target.log"
    return 1
  fi
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$build/fuzz/$target" -merge=1 "fuzz/corpus/$target" "$scratch" >>"$out/$target.log" 2>&1
  fi
}

failed=0
running=0
pids=()
for target in $targets; do
  run_target "$target" &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    running=$((running - 1))
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: findings above; inputs in $out" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
