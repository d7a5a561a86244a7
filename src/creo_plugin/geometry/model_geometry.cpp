/*
 * Collects a model's geometry through host visits and writes it as scene groups.
 * exportModelGeometry runs three visits into one GeometryVisitData: the solid's surfaces, then
 * each accepted quilt's surfaces, then every facet set's facets. It stops after any visit that
 * left the request failed. Surfaces go to exportSurfaceModel, which sorts them into material
 * groups and tessellates each group into one triangle object, with optional NURBS subgroups.
 * Facets go to exportFacetModel. The plug-in's meshBuffers and trimBuffers are shared by all of
 * these and emptied by ModelBuffersReset when the model is done.
 */
#include "geometry/model_geometry.h"

#include "core/creo_plugin.h"
#include "core/request_guard.h"
#include "geometry/faceted_model.h"
#include "host/host_entry_guard.h"
#include "host/model_name.h"
#include "materials/material_record.h"
#include "nurbs/intf_surface_map.h"
#include "geometry/surface_tessellation.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"
#include "geometry/triangle_mesh.h"

#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <map>
#include <utility>

namespace {

// Surfaces sharing an equivalent material record, by index into the model's
// surfaces, each list in collection order; iterated in MaterialRecordOrder.
typedef std::map<MaterialRecord, std::vector<int>, MaterialRecordOrder> MaterialGroupMap;

// ProAppData is the GeometryVisitData pointer each visit was given; the cast is not checked.
GeometryVisitData& visitData(ProAppData data) { return *static_cast<GeometryVisitData*>(data); }

// What both filters read of a geometry item and the feature that owns it.
// Every value starts as an accepted item's, so a query that fails keeps it.
struct ItemState {
    ProFeature feature = {};
    int status = PRO_FEAT_ACTIVE;
    int type = 0;
    ProBoolean inactive = PRO_B_FALSE;

    // A thread feature is rejected even when active and not inactive.
    bool accepted() const { return status == PRO_FEAT_ACTIVE && !inactive && type != PRO_FEAT_THREAD; }
};

ItemState readItemState(ProGeomitem& item)
{
    ItemState state;
    ProFeature& feature = state.feature;
    // If the feature cannot be found, the status and type queries run on the default feature, and
    // any of them that fails keeps its accepted value.
    feature = queried(ProFeature{}, [&](ProFeature* out) { return ProGeomitemFeatureGet(&item, out); });
    state.status = queried<int>(PRO_FEAT_ACTIVE, [&](int* out) { return ProFeatureStatusGet(&feature, out); });
    state.type = queried<int>(0, [&](int* out) { return ProFeatureTypeGet(&feature, out); });
    state.inactive =
        queried<ProBoolean>(PRO_B_FALSE, [&](ProBoolean* out) { return ProGeomitemIsInactive(&item, out); });
    return state;
}

// Surfaces pass on their feature state alone; quilts also go through the hiding, backup and layer
// checks.
bool surfaceAccepted(ProSurface surface, const GeometryVisitData& data)
{
    ProGeomitem item =
        queried(ProGeomitem{}, [&](ProGeomitem* out) { return ProSurfaceToGeomitem(data.model, surface, out); });
    return readItemState(item).accepted();
}

// The layer status of an item: 1 unless the host says otherwise.
int layerStatus(int itemType, int itemId, ProMdl model)
{
    ProLayerItem layerItem = {};
    // An item the host cannot make a layer item of counts as status 1, so it is not rejected.
    if (ProLayerItemInit(itemType, itemId, model, &layerItem) != PRO_TK_NO_ERROR) {
        return 1;
    }
    // quiltAccepted rejects only a status of exactly 0; any other value, including a failed read,
    // lets the quilt through.
    return queried<int>(1, [&](int* out) { return ProLayeritemStatusGet(&layerItem, nullptr, out); });
}

bool quiltAccepted(ProQuilt quilt, const GeometryVisitData& data)
{
    ProGeomitem item =
        queried(ProGeomitem{}, [&](ProGeomitem* out) { return ProQuiltToGeomitem(data.model, quilt, out); });
    ItemState state = readItemState(item);
    ProFeature& feature = state.feature;
    const ProBoolean itemHidden =
        queried<ProBoolean>(PRO_B_FALSE, [&](ProBoolean* out) { return ProModelitemIsHidden(&item, out); });
    const ProBoolean featureHidden =
        queried<ProBoolean>(PRO_B_FALSE, [&](ProBoolean* out) { return ProModelitemIsHidden(&feature, out); });
    const ProBoolean backup =
        queried<ProBoolean>(PRO_B_FALSE, [&](ProBoolean* out) { return ProQuiltIsBackupgeometry(quilt, out); });
    // An unreadable id gives 0, and the quilt's layer lookup then uses that id.
    const int id = queried<int>(0, [&](int* out) { return ProQuiltIdGet(quilt, out); });

    // Either layer status of 0 rejects the quilt before the feature and hiding checks are
    // combined.
    if (layerStatus(PRO_LAYER_ITEM_QUILT, id, data.model) == 0) {
        return false;
    }
    if (layerStatus(PRO_LAYER_ITEM_FEATURE, feature.id, data.model) == 0) {
        return false;
    }
    return state.accepted() && !itemHidden && !featureHidden && !backup;
}

// Every facet set, and every facet of it, is visited; no filter applies to them.
ProError acceptEveryFacetSet(ProFacetSet, ProAppData) { return PRO_TK_NO_ERROR; }

ProError acceptEveryFacet(ProFacet, ProAppData) { return PRO_TK_NO_ERROR; }

// Released in this order when the model's surfaces are written: the
// interface data with its quilt records, then the tessellation input.
class SurfaceModelResources {
public:
    SurfaceModelResources() = default;
    ~SurfaceModelResources() { releaseIntfData(interfaceData, intfQuilts); }
    SurfaceModelResources(const SurfaceModelResources&) = delete;
    SurfaceModelResources& operator=(const SurfaceModelResources&) = delete;

    TessellationInput tessellationInput;  // declared first, so released last
    // Stays null when includeNURBS is off, since only buildIntfSurfaceMap fills it.
    ProIntfData* interfaceData = nullptr;
    IntfQuiltRecords intfQuilts;
    IntfEdgeIndex edgeIndex;
    IntfSurfaceMap surfaceMap;
};

// Everything of the surface group between its flags and its animation.
void writeMaterialGroups(CreoPlugin& plugin, tnx::tnxSceneapi_oo& client, const SurfaceIdSet& surfaceIds,
                         const std::vector<ProSurface>& surfaces, ProMdl model, const ComponentPath& fullPath)
{
    // The flags go on the model group, before any material subgroup.
    client.sceneInterface()->setFlags(GroupFlags::kModelGeometry);
    const bool withNurbs = plugin.pluginSettings.includeNURBS;
    const std::string ownName = modelOwnName(model);

    SurfaceModelResources resources;
    // This one input serves every surface's first attempt; the retries in tessellateSurface
    // allocate their own.
    resources.tessellationInput =
        makeTessellationInput(model, tessellationQualityOf(plugin.pluginSettings.tessellationQuality));

    // The model's own appearance and texture, the material reader's fallbacks.
    ProModelitem modelItem = queried(ProModelitem{}, [&](ProModelitem* out) { return ProMdlToModelitem(model, out); });
    ProSurfaceAppearanceProps modelAppearance = {};
    const bool hasModelAppearance = ProSurfaceAppearancepropsGet(&modelItem, &modelAppearance) == PRO_TK_NO_ERROR;
    ProSurfaceTextureProps modelTexture = {};
    const bool hasModelTexture = ProSurfaceTexturepropsGet(&modelItem, &modelTexture) == PRO_TK_NO_ERROR;

    // Only with NURBS is the interface data built; the list of unmatched surfaces is local and
    // discarded.
    if (withNurbs) {
        std::vector<ProSurfacedata*> unmatched;
        buildIntfSurfaceMap(model, surfaceIds, surfaces, resources.interfaceData, resources.edgeIndex,
                            resources.surfaceMap, unmatched, resources.intfQuilts);
    }

    MaterialGroupMap groups;
    std::vector<int> ownIdList;
    ownIdList.reserve(surfaces.size());
    // A surface whose id cannot be read is still grouped and tessellated, but it is missing from
    // ownIds.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        int id = 0;
        const bool hasId = ProSurfaceIdGet(surfaces[i], &id) == PRO_TK_NO_ERROR;
        ProGeomitem item =
            queried(ProGeomitem{}, [&](ProGeomitem* out) { return ProSurfaceToGeomitem(model, surfaces[i], out); });
        const MaterialRecord record =
            materialFromAppearance(plugin, &item, fullPath, hasModelAppearance ? &modelAppearance : nullptr,
                                   hasModelTexture ? &modelTexture : nullptr);
        // With surfaces A, B and C where A and C get equivalent records, the map holds two groups:
        // one with 0 and 2, one with 1.
        groups[record].push_back(static_cast<int>(i));
        if (hasId) {
            ownIdList.push_back(id);
        }
    }
    const SurfaceIdSet ownIds(std::move(ownIdList));

    // Each material group gets one subgroup named after the model, with NURBS material flags, when
    // NURBS is on; without it all objects sit directly in the model group.
    for (const auto& group : groups) {
        if (withNurbs) {
            client.beginGroup(ownName);
            client.sceneInterface()->setFlags(GroupFlags::kNurbsMaterial);
        }
        // Buffers and vertexOffset start over per group, so each object's indices count from 0.
        plugin.meshBuffers.clear();
        int32_t vertexOffset = 0;
        for (int index : group.second) {
            // Each surface appends to meshBuffers and advances vertexOffset by the vertices it
            // added.
            tessellateSurface(plugin, surfaces[static_cast<std::size_t>(index)], group.first, model, ownName.c_str(),
                              resources.interfaceData, resources.edgeIndex, ownIds, resources.tessellationInput.get(),
                              vertexOffset, resources.surfaceMap);
        }
        // A group whose surfaces gave no triangles writes no object, though its NURBS subgroup is
        // still opened and closed.
        if (!plugin.meshBuffers.vertices.empty() && !plugin.meshBuffers.triangles.empty()) {
            writeTriangleObject(plugin, ownName.c_str(), group.first);
        }
        if (withNurbs) {
            client.endGroup();
        }
    }
}

// Empties the mesh and trim buffers when the model is done, however it ends.
class ModelBuffersReset {
public:
    explicit ModelBuffersReset(CreoPlugin& plugin) : plugin_(plugin) {}
    ~ModelBuffersReset()
    {
        plugin_.meshBuffers.clear();
        plugin_.trimBuffers.clear();
    }
    ModelBuffersReset(const ModelBuffersReset&) = delete;
    ModelBuffersReset& operator=(const ModelBuffersReset&) = delete;

private:
    CreoPlugin& plugin_;
};

}  // namespace

ProError acceptSurface(ProSurface surface, ProAppData data)
{
    return guardRequestFilter("the surface filter", [&] {
        return surfaceAccepted(surface, visitData(data)) ? PRO_TK_NO_ERROR : PRO_TK_CONTINUE;
    });
}

ProError collectSurface(ProSurface surface, ProError, ProAppData data)
{
    return guardRequestCallback("the surface visit", [&] {
        GeometryVisitData& collected = visitData(data);
        // The surface is kept even when its id cannot be read, so surfaceIds can be shorter than
        // surfaces and then no longer line up by index.
        collected.surfaces.push_back(surface);
        int id = 0;
        if (ProSurfaceIdGet(surface, &id) == PRO_TK_NO_ERROR) {
            collected.surfaceIds.push_back(id);
        }
    });
}

ProError acceptQuilt(ProQuilt quilt, ProAppData data)
{
    return guardRequestFilter(
        "the quilt filter", [&] { return quiltAccepted(quilt, visitData(data)) ? PRO_TK_NO_ERROR : PRO_TK_CONTINUE; });
}

ProError visitQuiltSurfaces(ProQuilt quilt, ProError, ProAppData data)
{
    // A visit the host ends early keeps what it collected; a failed request
    // shows in its mark, read right after.
    return guardRequestCallback("the quilt visit", [&] {
        (void)ProQuiltSurfaceVisit(quilt, collectSurface, acceptSurface, data);
        // The callback has only its data, so the plug-in comes from currentPlugin.
        stopIfRequestFailed(currentPlugin());
    });
}

ProError visitFacetSet(ProFacetSet facetSet, ProError, ProAppData data)
{
    // A visit the host ends early keeps what it collected; a failed request
    // shows in its mark, read right after.
    return guardRequestCallback("the facet set visit", [&] {
        (void)ProFacetsetFacetVisit(facetSet, collectFacet, acceptEveryFacet, data);
        stopIfRequestFailed(currentPlugin());
    });
}

ProError collectFacet(ProFacet facet, ProError, ProAppData data)
{
    // Facets are only collected here; their vertices and normals are read when the facet object is
    // written.
    return guardRequestCallback("the facet visit", [&] { visitData(data).facets.push_back(facet); });
}

void exportSurfaceModel(CreoPlugin& plugin, const SurfaceIdSet& surfaceIds, const std::vector<ProSurface>& surfaces,
                        ProMdl model, const ComponentPath& fullPath, const ComponentPath& levelPath,
                        const std::string& name, const PlacementMatrix& placement, bool send)
{
    // Without a writing client nothing is written, not even the group.
    tnx::tnxSceneapi_oo* client = plugin.writingClient();
    if (!client) {
        return;
    }
    client->beginGroup(name);
    if (send) {
        writeMaterialGroups(plugin, *client, surfaceIds, surfaces, model, fullPath);
    }
    plugin.writeAnimation(fullPath, levelPath, name.c_str());
    client->sceneInterface()->transform(&placement.m[0][0]);
    client->endGroup();
}

void exportModelGeometry(CreoPlugin& plugin, ProMdl model, const ComponentPath& fullPath,
                         const ComponentPath& levelPath, const std::string& name, const PlacementMatrix& placement,
                         bool send)
{
    // Declared before the visits, so the buffers are emptied after both exports have used them.
    ModelBuffersReset reset(plugin);
    GeometryVisitData data;
    data.model = model;
    // A visit the host ends early keeps what it collected; a failed request
    // shows in its mark, read right after.
    (void)ProSolidSurfaceVisit(model, collectSurface, acceptSurface, &data);
    // Each visit's failure is checked before the next visit starts.
    stopIfRequestFailed(plugin);
    (void)ProSolidQuiltVisit(model, visitQuiltSurfaces, acceptQuilt, &data);
    stopIfRequestFailed(plugin);
    (void)ProSolidFacetsetVisit(model, visitFacetSet, acceptEveryFacetSet, &data);
    stopIfRequestFailed(plugin);
    if (!data.surfaces.empty()) {
        // The collected ids are moved into the set; the surfaces are passed by reference.
        exportSurfaceModel(plugin, SurfaceIdSet(std::move(data.surfaceIds)), data.surfaces, model, fullPath, levelPath,
                           name, placement, send);
    }
    if (!data.facets.empty()) {
        // A model with both surfaces and facets gets two groups of the same name, the surface
        // group first.
        exportFacetModel(plugin, data.facets, model, fullPath, levelPath, name, placement, send);
    }
}
