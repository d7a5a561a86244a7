// Host functions of the assembly components, component paths and placements, selection area: none yet.
#include "host_state.h"

namespace sim {

void registerAssemblyFunctions(FunctionTable&) {}

}  // namespace sim
