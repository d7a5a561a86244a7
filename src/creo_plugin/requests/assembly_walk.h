// The walk over an assembly's components: one VisitContext per assembly
// level, handed to the host's feature visit with the filter acceptComponent
// and the action visitComponent. Each sub-assembly becomes a group with the
// sub-assembly flag (its components, its animation, its transform), followed
// by its own model's geometry; each part goes to the geometry export, placed
// relative to the enclosing group.
#pragma once

#include "core/path_tables.h"
#include "core/placement_matrix.h"
#include "host/pro_types.h"

#include <string>

class CreoPlugin;

// One level of the walk. The request fills the top level, the choice of
// simplified representation its defaults; each sub-assembly gets its own.
struct VisitContext {
    ComponentPath path{};                                       // path of the level; count 0 at the top
    ProMdl levelModel = nullptr;                                // the model whose component features are visited
    VerstampCache* verstampCache = nullptr;                     // the plug-in's stamp cache
    bool includeByDefault = false;                              // the level's default for the include decision
    bool insideSelection = false;                               // the level lies inside an item the user selected
    int defaultAction = 0;                                      // default action of the simplified representation
    SimprepItemMap* simprepItems = nullptr;                     // the request's item actions
    PlacementMatrix levelMatrix = PlacementMatrix::identity();  // top model coordinates into this level's
};

// Filter of the feature visit: 0 to visit the component feature, PRO_TK_CONTINUE
// to skip it. data is the level's VisitContext. Nothing it meets is thrown
// to the host; an error fails the request (core/request_guard.h) and the
// answer is then PRO_TK_GENERAL_ERROR, which the action turns into the stop.
ProError acceptComponent(ProFeature* feature, ProAppData data);

// Action of the feature visit for an accepted component: 0 so the visit goes
// on, PRO_TK_GENERAL_ERROR to stop it once the request has failed. data is
// the level's VisitContext. Nothing it meets is thrown to the host.
ProError visitComponent(ProFeature* feature, ProError status, ProAppData data);

// What the walk works out for one accepted component; not stored.
struct ComponentVisit {
    ProMdl model = nullptr;
    std::string name;                                         // the model's plain name, narrow
    ComponentPath fullPath{};                                 // from the top model
    ComponentPath levelPath{};                                // the component's id alone, in the level's model
    PlacementMatrix full = PlacementMatrix::identity();       // F: in the top model's coordinates
    PlacementMatrix placement = PlacementMatrix::identity();  // P = F * levelMatrix: in the enclosing group
    bool changed = true;  // its stamp differs from the cached one, or either is unknown
    bool selected = false;
    bool include = true;
    bool send = true;
};

// The steps of the visit before anything is written: model and name, both
// paths, F and P, the change test (which sets the component's stamp cache
// entry; to no stamp for a component the include decision leaves out), the
// selected state, the include decision and the send flag. False,
// with nothing stored, when the component's model cannot be obtained or its
// path would need more ids than a component path holds.
bool examineComponent(CreoPlugin& plugin, const ProFeature& feature, VisitContext& context, ComponentVisit& visit);

// The context of the level below a sub-assembly the visit examined.
VisitContext subassemblyContext(const VisitContext& parent, const ComponentVisit& visit);
