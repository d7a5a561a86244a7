// What the simulated host keeps of an assembly besides its component
// features (model_features.h): its simplified representations, and the
// selections the user made.
#pragma once

#include <string>
#include <vector>

#include "session.h"
#include "host/pro_types.h"

namespace sim {

// One item of a simplified representation, as ProSimprepdataitemsVisit passes it.
struct SimprepItem {
    std::vector<int> path;  // component ids from the representation's assembly down
    int pathCount = 0;      // what the item record says: the path's length, -1 for none,
                            // or a broken length the fixture asks for
    ProSimprepAction action{};
};

struct Simprep {
    int id = 0;  // -1: the master representation
    std::string name;
    int defaultAction = PRO_SIMPREP_ACTION_INCLUDE;
    std::vector<SimprepItem> items;
};

// An assembly's simplified representations, in listing order.
struct AssemblyArea : ModelArea {
    std::vector<Simprep> simpreps;
};

// What ProSelect hands out: one record per selected item, kept by the host
// for its whole life (the plug-in holds the array until its next selection
// and never frees it).
struct Selection {
    ComponentPath path{};
};

}  // namespace sim
