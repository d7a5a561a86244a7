// The walk over an assembly's components: one VisitContext per assembly
// level, handed to the host's feature visit with the filter acceptComponent
// and the action visitComponent.
#pragma once

#include "path_tables.h"
#include "placement_matrix.h"
#include "toolkit/pro_types.h"

// One level of the walk. The request fills the top level, the choice of
// simplified representation its defaults; each sub-assembly gets its own.
struct VisitContext {
    ComponentPath path{};                     // path of the level; count 0 at the top
    ProMdl levelModel = nullptr;              // the model whose component features are visited
    VerstampCache* verstampCache = nullptr;   // the plug-in's stamp cache
    bool includeByDefault = false;            // the level's default for the include decision
    bool insideSelection = false;             // the level lies inside an item the user selected
    int defaultAction = 0;                    // default action of the simplified representation
    SimprepItemMap* simprepItems = nullptr;   // the request's item actions
    PlacementMatrix levelMatrix = PlacementMatrix::identity();  // top model coordinates into this level's
};

// Filter of the feature visit: 0 to visit the component feature, PRO_TK_CONTINUE
// to skip it. data is the level's VisitContext.
ProError acceptComponent(ProFeature* feature, ProAppData data);

// Action of the feature visit for an accepted component; always 0 so the visit
// goes on. data is the level's VisitContext.
ProError visitComponent(ProFeature* feature, ProError status, ProAppData data);
