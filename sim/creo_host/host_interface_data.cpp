// Host functions of the interface data (a part's boundary representation) area: none yet.
#include "host_state.h"

namespace sim {

void registerInterfaceDataFunctions(FunctionTable&) {}

}  // namespace sim
