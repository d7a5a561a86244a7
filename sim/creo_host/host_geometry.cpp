// Host functions of the geometry (surfaces, quilts, facet sets, tessellation) area: none yet.
#include "host_state.h"

namespace sim {

void registerGeometryFunctions(FunctionTable&) {}

}  // namespace sim
