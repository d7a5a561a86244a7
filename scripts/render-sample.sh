#!/usr/bin/env bash
# Streams a sample model (the bundled sample part unless named) through the
# simulated Creo host over the live link into the stand-in Zelvane. The plug-in finds the stand-in through
# the build tree's registry file and starts it itself; the stand-in saves every
# scene it receives. The stand-in is stopped at the end.
#
#   bash scripts/render-sample.sh           # Render, then Update (finds the model set)
#   bash scripts/render-sample.sh render    # Render only
#   bash scripts/render-sample.sh update    # Update only
#   bash scripts/render-sample.sh [render|update] NAME|FILE.xml
#                                           # another sample (see export-sample.sh)
#
# Received scenes: out/live/scene-<pid>-<n>.zvs. BUILD_DIR (default build)
# and CMAKE_ARGS may be set. Exits non-zero when a scene does not arrive.
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

mode=both
sample=""
for argument in "$@"; do
  case "$argument" in
    render|update|both) mode="$argument" ;;
    *) [ -z "$sample" ] || { echo "usage: bash scripts/render-sample.sh [render|update] [NAME|FILE.xml]" >&2; exit 2; }
       sample="$argument" ;;
  esac
done
case "$mode" in
  both) commands=(--run ZV8_Plugin_Render --run ZV8_Plugin_Update) ;;
  render) commands=(--run ZV8_Plugin_Render) ;;
  update) commands=(--run ZV8_Plugin_Update) ;;
esac

source scripts/sample-fixture.sh
sample_fixture "$sample"

bash scripts/setup.sh
cmake -S . -B "$build" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelvane_creo_plugin creo_host scene_dump zelvane_standin zelvane_live >/dev/null

scenes="$root/out/live"
mkdir -p "$scenes"
rm -f "$scenes"/*.zvs

# A private run folder: only the stand-in started here announces itself in it,
# so only that one is stopped. It also ends by itself after a minute idle.
work="$(mktemp -d)"
mkdir "$work/run"
stop_standin() {
  for announcement in "$work/run"/instance-*.xml; do
    [ -e "$announcement" ] || continue
    pid="${announcement##*/instance-}"
    pid="${pid%.xml}"
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  rm -rf "$work"
}
trap stop_standin EXIT

export ZELVANE_REGISTRY="$build/sim/zelvane/zelvane_registry.xml"
export ZELVANE_STANDIN_RUNDIR="$work/run"
export ZELVANE_STANDIN_SCENES="$scenes"
export ZELVANE_STANDIN_IDLE_SECONDS=60

sample_answers render >"$work/answers.txt"
(cd "$work" && "$build/sim/creo_host/creo_host" --plugin "$build/src/creo_plugin/libzelvane_creo_plugin.so" \
  --app "$root" --model "$model" --script "$work/answers.txt" "${commands[@]}")
echo

received=("$scenes"/*.zvs)
expected=$(( ${#commands[@]} / 2 ))
if [ ! -e "${received[0]}" ] || [ "${#received[@]}" -ne "$expected" ]; then
  echo "render-sample: expected $expected received scene(s) in $scenes" >&2
  exit 1
fi
"$build/sim/scene_dump/scene_dump" "${received[@]}"
echo "Scenes received by the stand-in Zelvane:"
printf '  %s\n' "${received[@]}"
