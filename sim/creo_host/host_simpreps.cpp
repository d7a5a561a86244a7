// Host functions of the simplified representations area: none yet.
#include "host_state.h"

namespace sim {

void registerSimprepFunctions(FunctionTable&) {}

}  // namespace sim
