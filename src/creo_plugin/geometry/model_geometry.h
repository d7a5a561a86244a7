// The geometry of one model: its group with one triangle-mesh object per
// material (and, with includeNURBS, one material group per material that
// also holds the exact NURBS surfaces), its animation record and its
// placement; a second group of the same name for its facet sets.
#pragma once

#include "nurbs/surface_id_set.h"
#include "core/placement_matrix.h"
#include "host/pro_types.h"

#include <string>
#include <vector>

class CreoPlugin;

// What the surface, quilt and facet visits of one model collect.
struct GeometryVisitData {
    std::vector<ProSurface> surfaces;  // every accepted surface: the solid's, then each quilt's
    std::vector<ProFacet> facets;      // every facet of every facet set, in visit order
    std::vector<int> surfaceIds;       // the ids of `surfaces`, in visit order
    ProMdl model = nullptr;            // the model whose geometry is collected
};

// Writes the model's groups through the running request's client. fullPath and
// levelPath are both the top model's empty path for the top model; placement
// is relative to the enclosing group; send false writes the group, animation
// and transform without geometry. A model with no accepted surface and no
// facet writes nothing.
void exportModelGeometry(CreoPlugin& plugin, ProMdl model, const ComponentPath& fullPath,
                         const ComponentPath& levelPath, const std::string& name, const PlacementMatrix& placement,
                         bool send);

// The surface side of exportModelGeometry: the model's group with one object
// per material group, in MaterialRecordOrder.
void exportSurfaceModel(CreoPlugin& plugin, const SurfaceIdSet& surfaceIds, const std::vector<ProSurface>& surfaces,
                        ProMdl model, const ComponentPath& fullPath, const ComponentPath& levelPath,
                        const std::string& name, const PlacementMatrix& placement, bool send);

// The visit callbacks; data is the GeometryVisitData. Filters answer 0 to
// visit and PRO_TK_CONTINUE to skip; actions answer 0. An error inside any of
// them fails the request (core/request_guard.h): from then on each answers
// PRO_TK_GENERAL_ERROR, so the visits stop. None lets an exception reach the host.
ProError acceptSurface(ProSurface surface, ProAppData data);
ProError collectSurface(ProSurface surface, ProError status, ProAppData data);
ProError acceptQuilt(ProQuilt quilt, ProAppData data);
ProError visitQuiltSurfaces(ProQuilt quilt, ProError status, ProAppData data);
ProError visitFacetSet(ProFacetSet facetSet, ProError status, ProAppData data);
ProError collectFacet(ProFacet facet, ProError status, ProAppData data);
