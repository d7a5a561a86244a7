// Fixture readers of the appearance area (appearances and textures): none yet.
#include "fixture_reader.h"

namespace sim {

void registerAppearanceReaders(FixtureReaders&) {}

}  // namespace sim
