// Fixture readers of the interface-data area (a part's boundary
// representation for the NURBS export): none yet.
#include "fixture_reader.h"

namespace sim {

void registerInterfaceDataReaders(FixtureReaders&) {}

}  // namespace sim
