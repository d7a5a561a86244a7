// Fixture readers of the assembly area (components, simplified
// representations).
#include "fixture_features.h"

namespace sim {

void registerAssemblyReaders(FixtureReaders&) {}

}  // namespace sim
