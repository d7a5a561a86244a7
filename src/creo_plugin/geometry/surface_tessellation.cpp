#include "geometry/surface_tessellation.h"

#include "core/creo_plugin.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"
#include "nurbs/nurbs_surfaces.h"
#include "host/queried.h"
#include "geometry/triangle_mesh.h"

#include <cmath>

namespace {

constexpr double kDefaultQuality = 0.2;
constexpr double kQualityStep = 0.1;

// One attempt; `tessellation` is set only when the host gives one. Without
// an input the attempt fails before it reaches the host.
ProError tryTessellation(ProSurface surface, ProSurfaceTessellationInput input, ProTessellation& tessellation)
{
    tessellation = nullptr;
    if (!input) {
        return PRO_TK_GENERAL_ERROR;
    }
    ProTessellation result = nullptr;
    const ProError status = ProSurfaceTessellationGet(surface, input, &result);
    tessellation = status == PRO_TK_NO_ERROR ? result : nullptr;
    return status;
}

// An array the host gave, with its size, into the arrays to append; one it
// did not give leaves them without it.
template <typename T>
void takeArray(bool given, const HostArray<T>& array, const T*& data, int& count)
{
    if (given && array.data()) {
        data = array.data();
        count = array.size();
    }
}

// The four arrays of a tessellation appended to the mesh; every array
// obtained goes back to the host.
void appendTessellationMesh(MeshBuffers& mesh, ProTessellation tessellation, int32_t& vertexOffset)
{
    HostArray<Pro3dPnt> vertices;
    HostArray<ProVector> normals;
    HostArray<ProUvParam> params;
    HostArray<ProTriangle> facets;
    const bool hasVertices = ProTessellationVerticesGet(tessellation, vertices.out()) == PRO_TK_NO_ERROR;
    const bool hasNormals = ProTessellationNormalsGet(tessellation, normals.out()) == PRO_TK_NO_ERROR;
    const bool hasParams = ProTessellationParamsGet(tessellation, params.out()) == PRO_TK_NO_ERROR;
    const bool hasFacets = ProTessellationFacetsGet(tessellation, facets.out()) == PRO_TK_NO_ERROR;

    TessellationArrays arrays;
    takeArray(hasVertices, vertices, arrays.vertices, arrays.vertexCount);
    takeArray(hasNormals, normals, arrays.normals, arrays.normalCount);
    takeArray(hasParams, params, arrays.params, arrays.paramCount);
    takeArray(hasFacets, facets, arrays.facets, arrays.facetCount);
    if (arrays.vertices && arrays.facets) {
        appendTessellation(mesh, arrays, vertexOffset);
    }
}

}  // namespace

double modelSize(ProMdl model)
{
    Pro3dPnt outline[2] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    if (ProSolidOutlineGet(model, outline) != PRO_TK_NO_ERROR) {
        return 1.0;
    }
    const double x = outline[1][0] - outline[0][0];
    const double y = outline[1][1] - outline[0][1];
    const double z = outline[1][2] - outline[0][2];
    return std::sqrt(x * x + y * y + z * z);
}

double tessellationQualityOf(double storedQuality)
{
    if (!std::isfinite(storedQuality)) {
        return kDefaultQuality;
    }
    return storedQuality < 0.0 ? 0.0 : (storedQuality > 1.0 ? 1.0 : storedQuality);
}

TessellationInput makeTessellationInput(ProMdl model, double quality)
{
    ProSurfaceTessellationInput allocated = nullptr;
    // After a failure the output is not an input: it is neither set nor given back.
    if (ProSurfacetessellationinputAlloc(&allocated) != PRO_TK_NO_ERROR || !allocated) {
        return TessellationInput();
    }
    TessellationInput input(allocated);  // held before anything else can end the scope
    const double s = modelSize(model) * 0.01;
    const double b = quality < 1e-6 ? 0.0 : std::log(quality) * 0.2 + 1.0;
    const double chordHeight = s * 0.05 - b * (s * 0.05 - s * 1e-5);
    // An input the host cannot set keeps its own defaults, which it tessellates with.
    (void)ProSurfacetessellationinputChordheightSet(input.get(), chordHeight);
    (void)ProSurfacetessellationinputUvprojectionSet(input.get(), 0, nullptr);
    return input;
}

void tessellateSurface(CreoPlugin& plugin, ProSurface surface, const MaterialRecord& record, ProMdl model,
                       const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const SurfaceIdSet& surfaceIds, ProSurfaceTessellationInput modelInput, int32_t& vertexOffset,
                       const IntfSurfaceMap& surfaceMap)
{
    const double quality = tessellationQualityOf(plugin.pluginSettings.tessellationQuality);
    const int id = queried(0, [&](int* out) { return ProSurfaceIdGet(surface, out); });

    ProTessellation tessellation = nullptr;
    ProError status = tryTessellation(surface, modelInput, tessellation);
    // Only a failure the host reports is retried: first at coarser
    // qualities... (the steps add up in double, as the user's value does)
    if (status != PRO_TK_NO_ERROR || !tessellation) {
        for (double h = quality + kQualityStep; h < 1.0 && status != PRO_TK_NO_ERROR; h += kQualityStep) {
            const TessellationInput input = makeTessellationInput(model, h);  // released when the attempt is over
            status = tryTessellation(surface, input.get(), tessellation);
        }
    }
    // ...then at finer ones.
    if (status != PRO_TK_NO_ERROR || !tessellation) {
        for (double h = quality - kQualityStep; h >= 0.0 && status != PRO_TK_NO_ERROR; h -= kQualityStep) {
            const TessellationInput input = makeTessellationInput(model, h);  // released when the attempt is over
            status = tryTessellation(surface, input.get(), tessellation);
        }
    }
    if (status == PRO_TK_NO_ERROR && tessellation) {
        const Held<ProTessellation, ProTessellationFree> held(tessellation);
        appendTessellationMesh(plugin.meshBuffers, tessellation, vertexOffset);
    }
    if (plugin.pluginSettings.includeNURBS) {
        writeSurfaceNurbs(plugin, surface, id, record, model, modelName, interfaceData, edgeIndex, surfaceIds,
                          surfaceMap);
    }
}
