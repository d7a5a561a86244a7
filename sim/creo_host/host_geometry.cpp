// Host functions of the geometry area: the surface and quilt visits, the
// geometry items of surfaces and quilts with their features and their
// inactive and hidden states, and the model's outline; with them the tessellation (host_tessellation.cpp) and the facet
// sets (host_facets.cpp). Served from the model's GeometryArea.
#include <algorithm>
#include <limits>

#include "geometry_area.h"
#include "host_visits.h"

namespace sim {

// Gives the same "model:id" subject form as features do, keyed with surface and quilt ids.
std::string geometrySubject(const Model& model, int id) { return model.name + ":" + std::to_string(id); }

// Asks each session model's geometry area in turn, and the first area that knows the handle wins.
// A null handle returns null without a host error. A non-null handle that no area knows records a
// host error naming the function.
HostSurface* hostSurface(HostState& state, const void* handle, const char* function)
{
    if (handle == nullptr)
        return nullptr;
    for (const auto& model : state.session.models()) {
        const GeometryArea* area = model->findArea<GeometryArea>();
        HostSurface* surface = area != nullptr ? area->findSurface(handle) : nullptr;
        if (surface != nullptr)
            return surface;
    }
    state.error(std::string(function) + " with something that is no surface");
    return nullptr;
}

// Resolves quilts in the same way as hostSurface resolves surfaces.
HostQuilt* hostQuilt(HostState& state, const void* handle, const char* function)
{
    if (handle == nullptr)
        return nullptr;
    for (const auto& model : state.session.models()) {
        const GeometryArea* area = model->findArea<GeometryArea>();
        HostQuilt* quilt = area != nullptr ? area->findQuilt(handle) : nullptr;
        if (quilt != nullptr)
            return quilt;
    }
    state.error(std::string(function) + " with something that is no quilt");
    return nullptr;
}

namespace {

// A surface or quilt item's record, or null (a failure) when the item names
// none of its model's.
struct GeometryItem {
    // Stays null unless the item resolves, so callers test it to tell success from failure.
    Model* model = nullptr;
    HostSurface* surface = nullptr;
    HostQuilt* quilt = nullptr;
    // The feature id is taken from the surface or quilt that was found.
    int featureId = 0;
    bool inactive = false;
};

// The owner must first be a valid model with a geometry area. Surfaces are then found through the
// id map and quilts by a scan of the area's quilt list.
GeometryItem geometryItem(HostState& state, const ProGeomitem* item, const char* function)
{
    GeometryItem found;
    if (item == nullptr)
        return found;
    Model* model = validModel(state, item->owner, function);
    const GeometryArea* area = model != nullptr ? model->findArea<GeometryArea>() : nullptr;
    if (area == nullptr)
        return found;
    if (item->type == kItemTypeSurface) {
        auto it = area->surfaceById.find(item->id);
        if (it == area->surfaceById.end())
            return found;
        found.surface = it->second;
        found.featureId = it->second->featureId;
        found.inactive = it->second->inactive;
    } else if (item->type == kItemTypeQuilt) {
        // The scan does not stop at its first match, so if two quilts share an id the later one is
        // kept.
        for (const auto& q : area->quilts) {
            if (q->id == item->id)
                found.quilt = q.get();
        }
        if (found.quilt == nullptr)
            return found;
        found.featureId = found.quilt->featureId;
        found.inactive = found.quilt->inactive;
    } else {
        // Any other item type, such as a feature or a model, gives an empty result.
        return found;
    }
    // The model is set last, which makes it the success marker.
    found.model = model;
    return found;
}

// A shared empty list lets a model without a geometry area go through the same visit path, with
// zero items visited.
const std::vector<std::unique_ptr<HostSurface>>* noSurfaces()
{
    static const std::vector<std::unique_ptr<HostSurface>> none;
    return &none;
}

ProError visitSurfaces(HostState& state, const char* what, const std::vector<std::unique_ptr<HostSurface>>& surfaces,
                       ProSurfaceVisitAction action, ProSurfaceFilterAction filter, ProAppData data)
{
    std::vector<ProSurface> items;
    items.reserve(surfaces.size());
    for (const auto& s : surfaces)
        items.push_back(reinterpret_cast<ProSurface>(s.get()));
    return visitItems(state, what, items, action, filter, data);
}

ProError solidSurfaceVisit(ProAppId app, ProSolid handle, ProSurfaceVisitAction action, ProSurfaceFilterAction filter,
                           ProAppData data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidSurfaceVisit", handle, &state);
    if (model == nullptr || state->fails("ProSolidSurfaceVisit", model->name))
        return PRO_TK_GENERAL_ERROR;
    const GeometryArea* area = model->findArea<GeometryArea>();
    // A model without a geometry area still reaches visitItems, with no surfaces.
    return visitSurfaces(*state, "ProSolidSurfaceVisit", area != nullptr ? area->surfaces : *noSurfaces(), action,
                         filter, data);
}

ProError solidQuiltVisit(ProAppId app, ProSolid handle, ProQuiltVisitAction action, ProQuiltFilterAction filter,
                         ProAppData data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidQuiltVisit", handle, &state);
    if (model == nullptr || state->fails("ProSolidQuiltVisit", model->name))
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProQuilt> items;
    // Quilt handles are likewise the HostQuilt addresses, and with no geometry area the visit has
    // no items.
    if (const GeometryArea* area = model->findArea<GeometryArea>())
        for (const auto& q : area->quilts)
            items.push_back(reinterpret_cast<ProQuilt>(q.get()));
    return visitItems(*state, "ProSolidQuiltVisit", items, action, filter, data);
}

ProError quiltSurfaceVisit(ProAppId app, ProQuilt handle, ProSurfaceVisitAction action, ProSurfaceFilterAction filter,
                           ProAppData data)
{
    // No model handle is needed here, because the quilt handle leads to its model.
    HostState* state = enterHost(app, "ProQuiltSurfaceVisit");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostQuilt* quilt = hostQuilt(*state, handle, "ProQuiltSurfaceVisit");
    if (quilt == nullptr || state->fails("ProQuiltSurfaceVisit", geometrySubject(*quilt->model, quilt->id)))
        return PRO_TK_GENERAL_ERROR;
    // Only the quilt's own surfaces are visited, in the order the quilt holds them.
    return visitSurfaces(*state, "ProQuiltSurfaceVisit", quilt->surfaces, action, filter, data);
}

ProError surfaceIdGet(ProAppId app, ProSurface handle, int* id)
{
    HostState* state = enterHost(app, "ProSurfaceIdGet");
    if (state == nullptr || id == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = hostSurface(*state, handle, "ProSurfaceIdGet");
    // Checks run in order: the handle must resolve, then the fixture may still fail this call for
    // the surface's subject.
    if (surface == nullptr || state->fails("ProSurfaceIdGet", geometrySubject(*surface->model, surface->id)))
        return PRO_TK_GENERAL_ERROR;
    *id = surface->id;
    return PRO_TK_NO_ERROR;
}

ProError surfaceToGeomitem(ProAppId app, ProSolid modelHandle, ProSurface handle, ProGeomitem* item)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSurfaceToGeomitem", modelHandle, &state);
    if (model == nullptr || item == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = hostSurface(*state, handle, "ProSurfaceToGeomitem");
    if (surface == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The surface must belong to the model that was passed. One found in a different session model
    // is a host error, not a plain failure.
    if (surface->model != model) {
        state->error("ProSurfaceToGeomitem with a surface of another model");
        return PRO_TK_GENERAL_ERROR;
    }
    if (state->fails("ProSurfaceToGeomitem", geometrySubject(*model, surface->id)))
        return PRO_TK_GENERAL_ERROR;
    *item = ProGeomitem{modelHandle, surface->id, kItemTypeSurface};
    return PRO_TK_NO_ERROR;
}

ProError quiltToGeomitem(ProAppId app, ProSolid modelHandle, ProQuilt handle, ProGeomitem* item)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProQuiltToGeomitem", modelHandle, &state);
    if (model == nullptr || item == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostQuilt* quilt = hostQuilt(*state, handle, "ProQuiltToGeomitem");
    if (quilt == nullptr)
        return PRO_TK_GENERAL_ERROR;
    if (quilt->model != model) {
        state->error("ProQuiltToGeomitem with a quilt of another model");
        return PRO_TK_GENERAL_ERROR;
    }
    if (state->fails("ProQuiltToGeomitem", geometrySubject(*model, quilt->id)))
        return PRO_TK_GENERAL_ERROR;
    *item = ProGeomitem{modelHandle, quilt->id, kItemTypeQuilt};
    return PRO_TK_NO_ERROR;
}

ProError quiltIdGet(ProAppId app, ProQuilt handle, int* id)
{
    HostState* state = enterHost(app, "ProQuiltIdGet");
    if (state == nullptr || id == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostQuilt* quilt = hostQuilt(*state, handle, "ProQuiltIdGet");
    if (quilt == nullptr || state->fails("ProQuiltIdGet", geometrySubject(*quilt->model, quilt->id)))
        return PRO_TK_GENERAL_ERROR;
    *id = quilt->id;
    return PRO_TK_NO_ERROR;
}

ProError quiltIsBackupgeometry(ProAppId app, ProQuilt handle, ProBoolean* isBackup)
{
    HostState* state = enterHost(app, "ProQuiltIsBackupgeometry");
    if (state == nullptr || isBackup == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostQuilt* quilt = hostQuilt(*state, handle, "ProQuiltIsBackupgeometry");
    if (quilt == nullptr || state->fails("ProQuiltIsBackupgeometry", geometrySubject(*quilt->model, quilt->id)))
        return PRO_TK_GENERAL_ERROR;
    *isBackup = quilt->backup ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

ProError geomitemFeatureGet(ProAppId app, ProGeomitem* item, ProFeature* feature)
{
    HostState* state = enterHost(app, "ProGeomitemFeatureGet");
    if (state == nullptr || feature == nullptr)
        return PRO_TK_GENERAL_ERROR;
    GeometryItem found = geometryItem(*state, item, "ProGeomitemFeatureGet");
    if (found.model == nullptr || state->fails("ProGeomitemFeatureGet", geometrySubject(*found.model, item->id)))
        return PRO_TK_GENERAL_ERROR;
    *feature = ProFeature{item->owner, found.featureId, kItemTypeFeature};
    return PRO_TK_NO_ERROR;
}

ProError geomitemIsInactive(ProAppId app, ProGeomitem* item, ProBoolean* inactive)
{
    HostState* state = enterHost(app, "ProGeomitemIsInactive");
    if (state == nullptr || inactive == nullptr)
        return PRO_TK_GENERAL_ERROR;
    GeometryItem found = geometryItem(*state, item, "ProGeomitemIsInactive");
    if (found.model == nullptr || state->fails("ProGeomitemIsInactive", geometrySubject(*found.model, item->id)))
        return PRO_TK_GENERAL_ERROR;
    *inactive = found.inactive ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// Quilts and features can be hidden; surfaces and models (whose items carry
// the model's type, host_appearances.cpp) never are.
ProError modelitemIsHidden(ProAppId app, ProModelitem* item, ProBoolean* hidden)
{
    HostState* state = enterHost(app, "ProModelitemIsHidden");
    if (state == nullptr || item == nullptr || hidden == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The owner must be a valid model whatever the item's type.
    Model* model = validModel(*state, item->owner, "ProModelitemIsHidden");
    if (model == nullptr || state->fails("ProModelitemIsHidden", geometrySubject(*model, item->id)))
        return PRO_TK_GENERAL_ERROR;
    const GeometryArea* area = model->findArea<GeometryArea>();
    bool isHidden = false;
    // A feature must exist in the model. It is hidden when the geometry area lists its id among
    // hiddenFeatures, and a model without a geometry area hides no feature.
    if (item->type == kItemTypeFeature) {
        if (model->feature(item->id) == nullptr)
            return PRO_TK_GENERAL_ERROR;
        isHidden = area != nullptr && area->hiddenFeatures.count(item->id) != 0;
    } else if (item->type == kItemTypeQuilt || item->type == kItemTypeSurface) {
        GeometryItem found = geometryItem(*state, item, "ProModelitemIsHidden");
        if (found.model == nullptr)
            return PRO_TK_GENERAL_ERROR;
        // Surfaces resolve here but carry no hidden flag, so only a found quilt can report hidden.
        isHidden = found.quilt != nullptr && found.quilt->hidden;
    } else if (item->type != PRO_MDL_ASSEMBLY && item->type != PRO_MDL_PART) {
        return PRO_TK_GENERAL_ERROR;
    }
    *hidden = isHidden ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

// The box of every surface and facet of the model; a failure for a model
// without geometry.
ProError solidOutlineGet(ProAppId app, ProSolid handle, Pro3dPnt* outline)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidOutlineGet", handle, &state);
    if (model == nullptr || outline == nullptr || state->fails("ProSolidOutlineGet", model->name))
        return PRO_TK_GENERAL_ERROR;
    const GeometryArea* area = model->findArea<GeometryArea>();
    if (area == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // low starts at +inf and high at -inf, so the first point sets both. A lone point (1,2,3)
    // gives a box from (1,2,3) to (1,2,3).
    const double inf = std::numeric_limits<double>::infinity();
    Point3 low{{inf, inf, inf}}, high{{-inf, -inf, -inf}};
    bool any = false;
    // Each surface counts as geometry, and extendBounds widens the box by its shape.
    for (const auto& entry : area->surfaceById) {
        extendBounds(entry.second->shape, low, high);
        any = true;
    }
    for (const auto& set : area->facetSets) {
        for (const auto& facet : set->facets) {
            // Facet vertices widen the box one coordinate at a time.
            for (const Point3& p : facet->vertices) {
                for (std::size_t c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], p[c]);
                    high[c] = std::max(high[c], p[c]);
                }
                any = true;
            }
        }
    }
    // With no surface and no facet vertex, the box would still hold infinities, so the call fails
    // instead.
    if (!any)
        return PRO_TK_GENERAL_ERROR;
    for (std::size_t c = 0; c < 3; ++c) {
        // outline[0] receives the low corner and outline[1] the high corner.
        outline[0][c] = low[c];
        outline[1][c] = high[c];
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace

// Also registers the tessellation and facet-set functions that belong with geometry.
void registerGeometryFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProSolidSurfaceVisit, solidSurfaceVisit);
    SIM_HOST_FUNCTION(table, ProSolidQuiltVisit, solidQuiltVisit);
    SIM_HOST_FUNCTION(table, ProQuiltSurfaceVisit, quiltSurfaceVisit);
    SIM_HOST_FUNCTION(table, ProSurfaceIdGet, surfaceIdGet);
    SIM_HOST_FUNCTION(table, ProSurfaceToGeomitem, surfaceToGeomitem);
    SIM_HOST_FUNCTION(table, ProQuiltToGeomitem, quiltToGeomitem);
    SIM_HOST_FUNCTION(table, ProQuiltIdGet, quiltIdGet);
    SIM_HOST_FUNCTION(table, ProQuiltIsBackupgeometry, quiltIsBackupgeometry);
    SIM_HOST_FUNCTION(table, ProGeomitemFeatureGet, geomitemFeatureGet);
    SIM_HOST_FUNCTION(table, ProGeomitemIsInactive, geomitemIsInactive);
    SIM_HOST_FUNCTION(table, ProModelitemIsHidden, modelitemIsHidden);
    SIM_HOST_FUNCTION(table, ProSolidOutlineGet, solidOutlineGet);
    registerTessellationFunctions(table);
    registerFacetFunctions(table);
}

}  // namespace sim
