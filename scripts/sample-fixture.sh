# Sourced by the sample scripts: sample_fixture [NAME|FILE.xml] sets `model`
# to the fixture file (default: the sample part sim/creo_host/samples/bracket.xml;
# a NAME is a file of that folder) and `sample_scene` to the name its scene
# file takes ("sample" for the default). A relative FILE is taken from the
# caller's folder `caller`. Exits when the fixture does not exist.
#
# sample_answers KIND prints the user-script lines that come with the fixture
# for the export or render script: FIXTURE_KIND.txt beside FIXTURE.xml
# (gearbox_export.txt: the representation to choose), or nothing.
sample_fixture() {
  local choice="${1:-}"
  if [ -z "$choice" ]; then
    model="$root/sim/creo_host/samples/bracket.xml"
    sample_scene=sample
    return
  fi
  case "$choice" in
    */*|*.xml) model="$choice" ;;
    *) model="$root/sim/creo_host/samples/$choice.xml" ;;
  esac
  case "$model" in /*) ;; *) model="$caller/$model" ;; esac
  if [ ! -f "$model" ]; then
    echo "no sample fixture $choice ($model); the samples: $(cd "$root/sim/creo_host/samples" && ls *.xml | sed 's/\.xml$//' | tr '\n' ' ')" >&2
    exit 2
  fi
  sample_scene="$(basename "$model" .xml)"
}

sample_answers() {
  local answers="${model%.xml}_$1.txt"
  if [ -f "$answers" ]; then cat "$answers"; fi
}
