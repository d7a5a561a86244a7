// Fixture readers of the geometry area (surfaces, quilts, facet sets): none yet.
#include "fixture_reader.h"

namespace sim {

void registerGeometryReaders(FixtureReaders&) {}

}  // namespace sim
