// Host functions of the appearances and textures area: none yet.
#include "host_state.h"

namespace sim {

void registerAppearanceFunctions(FunctionTable&) {}

}  // namespace sim
