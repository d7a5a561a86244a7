/*
 * Turns a model's collected facets into one triangle object inside a group named for the model.
 * exportFacetModel opens the group through the request's writing client. With send, it writes the
 * group flags, then a mesh built in the plug-in's shared meshBuffers with one material taken from
 * the model's appearance. It then writes the animation record and the placement transform.
 * FacetVertices reads each facet's corners and hands them back to the host when it leaves scope. A
 * facet missing its normal or any corner is skipped, and a mesh left empty writes no object.
 */
#include "geometry/faceted_model.h"

#include "core/creo_plugin.h"
#include "materials/material_record.h"
#include "host/model_name.h"
#include "host/held.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"
#include "geometry/triangle_mesh.h"

#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

namespace {

// A facet's three vertices, given back to the host however reading them ends.
class FacetVertices {
public:
    // held_ takes the array only when the host filled it; after a failed read it holds null and
    // points() answers false without touching the vertices.
    explicit FacetVertices(ProFacet facet)
        : held_(ProFacetVerticesGet(facet, vertices_) == PRO_TK_NO_ERROR ? vertices_ : nullptr)
    {}
    // held_ points into this object's own array.
    FacetVertices(FacetVertices&&) = delete;
    FacetVertices& operator=(FacetVertices&&) = delete;

    // The three points; false when the host gave them not all.
    bool points(double (&points)[3][3]) const
    {
        if (!held_) {
            return false;
        }
        // The first corner that cannot be read ends the read; the points already filled are then
        // discarded by the caller's skip.
        for (int k = 0; k < 3; ++k) {
            if (ProFacetvertexPointGet(vertices_[k], points[k]) != PRO_TK_NO_ERROR) {
                return false;
            }
        }
        return true;
    }

private:
    ProFacetVertex vertices_[3] = {nullptr, nullptr, nullptr};
    const Held<ProFacetVertex*, ProFacetverticesFree> held_;  // after the array it points into
};

// The material of the whole model: no surface item, the model's appearance
// when the host gives one, never a model texture.
MaterialRecord facetMaterial(CreoPlugin& plugin, ProMdl model, const ComponentPath& fullPath)
{
    // A failed conversion leaves the default item, so the appearance query below runs on it and
    // may simply fail, leaving the model without appearance.
    ProModelitem modelItem = queried(ProModelitem{}, [&](ProModelitem* out) { return ProMdlToModelitem(model, out); });
    ProSurfaceAppearanceProps appearance = {};
    const bool hasAppearance = ProSurfaceAppearancepropsGet(&modelItem, &appearance) == PRO_TK_NO_ERROR;
    return materialFromAppearance(plugin, nullptr, fullPath, hasAppearance ? &appearance : nullptr, nullptr);
}

void writeFacetObject(CreoPlugin& plugin, const std::vector<ProFacet>& facets, ProMdl model,
                      const ComponentPath& fullPath)
{
    // The flags go on the group exportFacetModel has just opened, before any object of it.
    plugin.sceneWriter()->setFlags(GroupFlags::kModelGeometry);
    const std::string ownName = modelOwnName(model);
    const MaterialRecord record = facetMaterial(plugin, model, fullPath);

    // meshBuffers is shared with the surface path, so it is emptied here to give this object
    // facets only.
    plugin.meshBuffers.clear();
    for (ProFacet facet : facets) {
        FacetVertices vertices(facet);
        double normal[3] = {};
        // The normal is read before the corners, and both must succeed for the facet to count.
        const bool hasNormal = ProFacetNormalGet(facet, normal) == PRO_TK_NO_ERROR;
        double points[3][3] = {};
        if (!hasNormal || !vertices.points(points)) {
            continue;
        }
        // Each facet adds three vertices of its own, sharing none, each with the facet's normal;
        // appendFacet answers false when the object is full, and that facet is then dropped.
        appendFacet(plugin.meshBuffers, points, normal);
    }
    if (!plugin.meshBuffers.vertices.empty() && !plugin.meshBuffers.triangles.empty()) {
        writeTriangleObject(plugin, ownName.c_str(), record);
    }
}

}  // namespace

void exportFacetModel(CreoPlugin& plugin, std::vector<ProFacet> facets, ProMdl model, const ComponentPath& fullPath,
                      const ComponentPath& levelPath, const std::string& name, const PlacementMatrix& placement,
                      bool send)
{
    // Without a writing client nothing is written, not even the group.
    tnx::tnxSceneapi_oo* client = plugin.writingClient();
    if (!client) {
        return;
    }
    // The group is opened and closed whether or not send is set, so send false still writes the
    // animation and transform.
    client->beginGroup(name);
    if (send) {
        writeFacetObject(plugin, facets, model, fullPath);
    }
    plugin.writeAnimation(fullPath, levelPath, name.c_str());
    // The matrix is passed as a pointer to its first element, so its rows must be contiguous.
    client->sceneInterface()->transform(&placement.m[0][0]);
    client->endGroup();
}
