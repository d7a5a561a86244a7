#!/usr/bin/env bash
# Exports a sample model through the simulated Creo host: installs what the
# build needs, builds the plug-in and the host, runs the Export command (the
# save dialog and the finishing dialog are answered by a user script) and
# reads the scene back.
#
#   bash scripts/export-sample.sh            # the sample part: out/sample.zvs
#   bash scripts/export-sample.sh NAME       # sim/creo_host/samples/NAME.xml: out/NAME.zvs
#   bash scripts/export-sample.sh FILE.xml   # any fixture file: out/FILE.zvs
#   bash scripts/export-sample.sh NAME FRAMES.fra
#                                            # animated: the user first turns the
#                                            # mechanism prompt on in the settings
#                                            # dialog, then Export asks for the frame
#                                            # file, chosen with Browse
#
# BUILD_DIR (default build) and CMAKE_ARGS may be set. Exits non-zero when
# the scene file is not written or does not read back.
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."
root="$PWD"
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

source scripts/sample-fixture.sh
sample_fixture "${1:-}"
frames="${2:-}"
if [ -n "$frames" ]; then
  case "$frames" in /*) ;; *) frames="$caller/$frames" ;; esac
  if [ ! -f "$frames" ]; then
    echo "export-sample: no frame file $frames" >&2
    exit 2
  fi
fi

bash scripts/setup.sh
cmake -S . -B "$build" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelvane_creo_plugin creo_host scene_dump >/dev/null

scene="$root/out/$sample_scene.zvs"
mkdir -p "$root/out"
rm -f "$scene"

# The host runs in a folder of its own: the plug-in keeps its settings file
# in the working folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
commands=(--run ZV8_Plugin_Export)
: >"$work/export.txt"
if [ -n "$frames" ]; then
  # Settings: the mechanism prompt on, OK; Export then opens the animation
  # dialog, where Browse picks the frame file and Export reads it.
  commands=(--run ZV8_Plugin_Settings --run ZV8_Plugin_Export)
  cat >>"$work/export.txt" <<SCRIPT
dialog Zelvane_Settings
  check ZelVane_Mechanism_Prompt_Check on
  press Zelvane_OK
end
file_open $frames
dialog Zelvane_Animation
  press Zelvane_Animation_Browse
  press Zelvane_Animation_Export
end
SCRIPT
fi
cat >>"$work/export.txt" <<SCRIPT
file_save $scene
dialog ExportFinished
  press ExportOk
end
SCRIPT
sample_answers export >>"$work/export.txt"

(cd "$work" && "$build/sim/creo_host/creo_host" --plugin "$build/src/creo_plugin/libzelvane_creo_plugin.so" \
  --app "$root" --model "$model" --script "$work/export.txt" "${commands[@]}") | tee "$work/transcript.txt"

if grep -q 'The export failed' "$work/transcript.txt" || [ ! -s "$scene" ]; then
  echo "export-sample: the scene file was not written: $scene" >&2
  exit 1
fi
"$build/sim/scene_dump/scene_dump" "$scene"
echo "Scene file written: $scene"
