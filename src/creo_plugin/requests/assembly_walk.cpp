#include "requests/assembly_walk.h"

#include "core/creo_plugin.h"
#include "core/request_guard.h"
#include "host/model_name.h"
#include "geometry/model_geometry.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"

#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <algorithm>

namespace {

// Whether the layers let the component show: the feature's layer item has
// layer status 1, and every layer that holds it shows its items (display
// status -1 or 1). An item whose status the host cannot give, or that lies on no
// layer, passes; so does a layer whose display status cannot be read.
bool shownByLayers(const ProFeature& feature, const VisitContext& context)
{
    ProLayerItem item = {};
    if (ProLayerItemInit(PRO_LAYER_ITEM_FEATURE, feature.id, context.levelModel, &item) != PRO_TK_NO_ERROR) {
        return true;
    }
    const int itemStatus = queried(1, [&](int* out) { return ProLayeritemStatusGet(&item, nullptr, out); });
    bool displayed = true;
    HostArray<ProLayer> layers;  // the layers holding the item
    if (ProLayeritemLayersGet(nullptr, &item, layers.out()) == PRO_TK_NO_ERROR && layers) {
        const int count = layers.size();
        for (int i = 0; i < count; ++i) {
            int display = 1;
            if (ProLayerDisplaystatusGet(&layers[i], &display) == PRO_TK_NO_ERROR && display != -1 && display != 1) {
                displayed = false;
            }
        }
    }
    return itemStatus == 1 && displayed;
}

bool componentAccepted(const ProFeature& feature, const VisitContext& context)
{
    // A component path holds 25 ids: a component below the 25th level has no
    // path and is left out with everything below it.
    if (context.path.count < 0 || context.path.count >= PRO_COMPONENT_PATH_MAX_DEPTH) {
        return false;
    }
    ProFeature record = feature;
    int type = 0;
    if (ProFeatureTypeGet(&record, &type) != PRO_TK_NO_ERROR || type != PRO_FEAT_COMPONENT) {
        return false;
    }
    ProMdl model = nullptr;
    if (ProAsmcompMdlGet(&record, &model) != PRO_TK_NO_ERROR) {
        return false;
    }
    // The feature status and the layers are both queried, whatever the first
    // says, before the component is judged: it must be active and shown by
    // its layers. A status the host cannot give keeps the component.
    const int status = queried<int>(PRO_FEAT_ACTIVE, [&](int* out) { return ProFeatureStatusGet(&record, out); });
    const bool shown = shownByLayers(record, context);
    return status == PRO_FEAT_ACTIVE && shown;
}

// The path made of these values, as the host builds it; the values
// themselves when the host does not.
ComponentPath makePath(ProMdl owner, const int* ids, int count)
{
    ComponentPath path = {};
    path.owner = owner;
    std::copy(ids, ids + count, path.ids);
    path.count = count;
    ComponentPath built = {};
    if (ProAsmcomppathInit(owner, ids, count, &built) == PRO_TK_NO_ERROR) {
        path = built;
    }
    return path;
}

// The change test: unchanged only when both the cached and the current stamp
// are known and equal. The entry then holds the current stamp (none when it
// cannot be read), and the stamp it held goes back to the host.
bool changeTest(VerstampCache* cache, const ComponentPath& fullPath, ProMdl model)
{
    ProVerstamp read = nullptr;
    VerstampHandle current(ProMdlVerstampGet(model, &read) == PRO_TK_NO_ERROR ? read : nullptr);
    if (!cache) {
        return true;
    }
    bool changed = true;
    if (current.get() && cache->count(fullPath) != 0) {
        const ProVerstamp stored = (*cache)[fullPath].get();
        changed = !(stored && ProVerstampEqual(stored, current.get()) == 1);
    }
    (*cache)[fullPath] = std::move(current);
    return changed;
}

// The selected state: inside a selected level, or named by one of a manual
// Update's selections (same count and ids; owners are not compared).
bool selectedState(const CreoPlugin& plugin, const VisitContext& context, const ComponentPath& fullPath)
{
    if (context.insideSelection) {
        return true;
    }
    if (!plugin.isUpdating() || !plugin.isManualSelection() || !plugin.selection()) {
        return false;
    }
    for (int i = 0; i < plugin.selectionCount(); ++i) {
        ComponentPath picked = {};
        if (ProSelectionAsmcomppathGet(plugin.selection()[i], &picked) == PRO_TK_NO_ERROR &&
            picked.count == fullPath.count && std::equal(fullPath.ids, fullPath.ids + fullPath.count, picked.ids)) {
            return true;
        }
    }
    return false;
}

// The include decision: the level's default, overridden by the simplified
// representation's item for the component: 1 inverts it, 3 excludes,
// anything else includes.
bool includeDecision(const VisitContext& context, const ComponentPath& fullPath)
{
    const bool levelDefault = context.defaultAction == PRO_SIMPREP_ACTION_INCLUDE || context.includeByDefault;
    if (!context.simprepItems) {
        return levelDefault;
    }
    auto item = context.simprepItems->find(fullPath);
    if (item == context.simprepItems->end()) {
        return levelDefault;
    }
    switch (item->second.actionType) {
    case PRO_SIMPREP_ACTION_REVERSE:
        return !levelDefault;
    case PRO_SIMPREP_ACTION_EXCLUDE:
        return false;
    default:
        return true;
    }
}

// A sub-assembly component: its group (components, animation, transform),
// then its own model's geometry beside the group. An error inside fails the
// request, so nothing more is written, not even the group's end.
void writeSubassembly(CreoPlugin& plugin, tnx::tnxSceneapi_oo& client, const VisitContext& context,
                      const ComponentVisit& visit)
{
    client.beginGroup(visit.name);
    client.sceneInterface()->setFlags(GroupFlags::kSubAssembly);
    VisitContext child = subassemblyContext(context, visit);
    // A visit the host ends early keeps the components written so far; a
    // failed request shows in its mark.
    (void)ProSolidFeatVisit(visit.model, visitComponent, acceptComponent, &child);
    stopIfRequestFailed(plugin);
    plugin.writeAnimation(visit.fullPath, visit.levelPath, visit.name.c_str());
    client.sceneInterface()->transform(&visit.placement.m[0][0]);
    client.endGroup();
    exportModelGeometry(plugin, visit.model, visit.fullPath, visit.levelPath, visit.name, visit.placement, visit.send);
}

void walkComponent(const ProFeature& feature, VisitContext& context)
{
    CreoPlugin& plugin = currentPlugin();
    tnx::tnxSceneapi_oo* client = plugin.writingClient();
    if (!client) {
        return;  // no request is writing
    }
    ComponentVisit visit;
    if (!examineComponent(plugin, feature, context, visit)) {
        return;
    }
    int type = 0;
    if (ProMdlTypeGet(visit.model, &type) != PRO_TK_NO_ERROR) {
        return;  // a model of unknown type keeps its stamp entry alone
    }
    if (type == PRO_MDL_ASSEMBLY) {
        writeSubassembly(plugin, *client, context, visit);
    } else if (type == PRO_MDL_PART) {
        exportModelGeometry(plugin, visit.model, visit.fullPath, visit.levelPath, visit.name, visit.placement,
                            visit.send);
    }
}

}  // namespace

bool examineComponent(CreoPlugin& plugin, const ProFeature& feature, VisitContext& context, ComponentVisit& visit)
{
    if (context.path.count < 0 || context.path.count >= PRO_COMPONENT_PATH_MAX_DEPTH) {
        return false;
    }
    ProFeature record = feature;
    if (ProAsmcompMdlGet(&record, &visit.model) != PRO_TK_NO_ERROR) {
        return false;
    }
    visit.name = modelOwnName(visit.model);

    int ids[PRO_COMPONENT_PATH_MAX_DEPTH];
    std::copy(context.path.ids, context.path.ids + context.path.count, ids);
    ids[context.path.count] = feature.id;
    visit.fullPath = makePath(context.path.owner, ids, context.path.count + 1);
    visit.levelPath = makePath(context.levelModel, &feature.id, 1);

    // An unreadable placement places the component at the group's origin.
    PlacementMatrix full = PlacementMatrix::identity();
    if (ProAsmcomppathTrfGet(&visit.fullPath, PRO_B_TRUE, full.m) == PRO_TK_NO_ERROR) {
        visit.full = full;
    }
    multiplyMatrix(visit.full, visit.placement, context.levelMatrix);

    visit.changed = changeTest(context.verstampCache, visit.fullPath, visit.model);
    visit.selected = selectedState(plugin, context, visit.fullPath);
    visit.include = includeDecision(context, visit.fullPath);
    if (!visit.include && context.verstampCache) {
        // Nothing of an excluded component is sent: its entry holds no stamp,
        // so it counts as changed until a request sends it.
        (*context.verstampCache)[visit.fullPath] = VerstampHandle();
    }
    visit.send = visit.include && (!plugin.isUpdating() || visit.changed || visit.selected);
    return true;
}

VisitContext subassemblyContext(const VisitContext& parent, const ComponentVisit& visit)
{
    VisitContext child;
    child.path = makePath(visit.fullPath.owner, visit.fullPath.ids, visit.fullPath.count);
    child.levelModel = visit.model;
    child.verstampCache = parent.verstampCache;
    child.includeByDefault = visit.include;
    child.insideSelection = visit.selected;
    child.defaultAction = parent.defaultAction;
    child.simprepItems = parent.simprepItems;
    // A sub-assembly whose placement cannot be inverted gives its components
    // their placements in the top model unchanged.
    PlacementMatrix inverse = PlacementMatrix::identity();
    child.levelMatrix = invertPlacementMatrix(visit.full, inverse) ? inverse : PlacementMatrix::identity();
    return child;
}

ProError acceptComponent(ProFeature* feature, ProAppData data)
{
    return guardRequestFilter("The component filter", [&] {
        return feature && data && componentAccepted(*feature, *static_cast<VisitContext*>(data)) ? PRO_TK_NO_ERROR
                                                                                                 : PRO_TK_CONTINUE;
    });
}

ProError visitComponent(ProFeature* feature, ProError, ProAppData data)
{
    return guardRequestCallback("The component visit", [&] {
        if (feature && data) {
            walkComponent(*feature, *static_cast<VisitContext*>(data));
        }
    });
}
