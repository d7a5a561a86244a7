// A model's geometry as the simulated host serves it: the solid's surfaces,
// its quilts with their surfaces, its facet sets, and what the host recorded
// of the tessellations asked for (fixture_geometry.cpp reads it;
// host_geometry.cpp, host_tessellation.cpp and host_facets.cpp serve it).
//
// Handles: a ProSurface is the address of a HostSurface, a ProQuilt of a
// HostQuilt, a ProFacetSet of a HostFacetSet, a ProFacet of a HostFacet.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model_items.h"
#include "session.h"
#include "surface_shapes.h"

namespace sim {

// A surface's layer item type (ProLayerItemInit); quilts and features use
// PRO_LAYER_ITEM_QUILT and PRO_LAYER_ITEM_FEATURE.
enum : int { kLayerItemSurface = 5 };

// How the host's tessellation of one surface behaves (fixture switches).
struct TessellationSwitches {
    double failBelow = 0.0;                                      // fails for chord heights below this
    double failAbove = std::numeric_limits<double>::infinity();  // fails for chord heights above this
    bool dropNormals = false;                                    // no normal array
    bool dropParams = false;                                     // no parameter array
    bool dropFacets = false;                                     // no facet array
    int keepNormals = -1;                                        // >= 0: normals for the first this many vertices only
    int keepParams = -1;  // >= 0: parameters for the first this many vertices only
};

// The triangles of one surface at one chord height, per vertex a point, a
// normal and its (u, v) parameters.
struct SurfaceMesh {
    int uSegments = 0;
    int vSegments = 0;
    std::vector<Point3> vertices;
    std::vector<Point3> normals;
    std::vector<std::array<double, 2>> params;
    std::vector<std::array<int, 3>> facets;
};

struct HostSurface {
    Model* model = nullptr;
    int id = 0;
    int featureId = 0;
    int quiltId = 0;  // 0: a surface of the solid
    bool inactive = false;
    SurfaceShape shape;
    TessellationSwitches switches;
    // Meshes already made, by chord height.
    std::map<double, std::shared_ptr<const SurfaceMesh>> meshes;
};

struct HostQuilt {
    Model* model = nullptr;
    int id = 0;
    int featureId = 0;
    bool inactive = false;
    bool hidden = false;
    bool backup = false;
    std::vector<std::unique_ptr<HostSurface>> surfaces;
};

struct HostFacet {
    int index = 0;  // in its set, from 0
    std::array<Point3, 3> vertices{};
    Point3 normal{};
};

struct HostFacetSet {
    Model* model = nullptr;
    int id = 0;
    std::vector<std::unique_ptr<HostFacet>> facets;
};

// One ProSurfaceTessellationGet call: the surface and the chord height asked for.
struct TessellationRequest {
    int surfaceId = 0;
    double chordHeight = 0.0;
    bool served = false;  // false: the call failed
};

struct GeometryArea : ModelArea {
    std::vector<std::unique_ptr<HostSurface>> surfaces;  // of the solid, in visit order
    std::vector<std::unique_ptr<HostQuilt>> quilts;      // in visit order
    std::vector<std::unique_ptr<HostFacetSet>> facetSets;
    std::set<int> hiddenFeatures;               // features ProModelitemIsHidden reports
    std::vector<TessellationRequest> requests;  // every tessellation asked for, in order

    // Every surface of the model (solid and quilts) by handle, and by id.
    std::unordered_map<const void*, HostSurface*> surfaceByHandle;
    std::map<int, HostSurface*> surfaceById;
    // Every facet by handle, with its set.
    std::unordered_map<const void*, std::pair<HostFacetSet*, HostFacet*>> facetByHandle;

    HostSurface* findSurface(const void* handle) const
    {
        auto it = surfaceByHandle.find(handle);
        return it == surfaceByHandle.end() ? nullptr : it->second;
    }
    HostQuilt* findQuilt(const void* handle) const
    {
        for (const auto& q : quilts)
            if (q.get() == handle)
                return q.get();
        return nullptr;
    }
    HostFacetSet* findFacetSet(const void* handle) const
    {
        for (const auto& s : facetSets)
            if (s.get() == handle)
                return s.get();
        return nullptr;
    }
};

struct HostState;
class FunctionTable;

// The geometry records behind handles, looked up among the served models'
// geometry; null (with a host error naming `function`) for a handle that is
// none of them, null without one for a null handle.
HostSurface* hostSurface(HostState& state, const void* handle, const char* function);
HostQuilt* hostQuilt(HostState& state, const void* handle, const char* function);
HostFacetSet* hostFacetSet(HostState& state, const void* handle, const char* function);
HostFacet* hostFacet(HostState& state, const void* handle, const char* function, HostFacetSet** set = nullptr);

// The host functions of tessellations and of facet sets; registered with
// the geometry's (registerGeometryFunctions).
void registerTessellationFunctions(FunctionTable& table);
void registerFacetFunctions(FunctionTable& table);

// The subject of a surface's, quilt's or facet set's faults: "model:id";
// of a facet's: "model:set id:index".
std::string geometrySubject(const Model& model, int id);

// The mesh of a surface at a chord height, made once and kept.
std::shared_ptr<const SurfaceMesh> surfaceMesh(HostSurface& surface, double chordHeight);

// Makes the meshes of every surface of the model at this chord height ahead
// of time (a benchmark's preparation), so tessellation calls only hand them out.
void prepareSurfaceMeshes(Model& model, double chordHeight);

// The tessellation the host makes of a shape: each parameter direction cut
// into equal segments, as many as keep every segment's chord within the
// height of the surface (at most kMaxSegments), two triangles per cell.
enum : int { kMaxSegments = 512 };
SurfaceMesh tessellateShape(const SurfaceShape& shape, double chordHeight);

}  // namespace sim
