#include "geometry/surface_tessellation.h"

#include "core/creo_plugin.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"
#include "geometry/triangle_mesh.h"

#include <cmath>

namespace {

constexpr double kDefaultQuality = 0.2;
constexpr double kQualityStep = 0.1;

// An input made for one retry, released when the attempt is over.
class RetryInput {
public:
    RetryInput(ProMdl model, double quality) : input_(makeTessellationInput(model, quality)) {}
    ~RetryInput()
    {
        if (input_) {
            ProSurfacetessellationinputFree(input_);
        }
    }
    RetryInput(const RetryInput&) = delete;
    RetryInput& operator=(const RetryInput&) = delete;
    ProSurfaceTessellationInput get() const { return input_; }

private:
    ProSurfaceTessellationInput input_;
};

// One attempt; `tessellation` is set only when the host gives one.
ProError tryTessellation(ProSurface surface, ProSurfaceTessellationInput input, ProTessellation& tessellation)
{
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

ProSurfaceTessellationInput makeTessellationInput(ProMdl model, double quality)
{
    ProSurfaceTessellationInput input = nullptr;
    ProSurfacetessellationinputAlloc(&input);
    const double s = modelSize(model) * 0.01;
    const double b = quality < 1e-6 ? 0.0 : std::log(quality) * 0.2 + 1.0;
    const double chordHeight = s * 0.05 - b * (s * 0.05 - s * 1e-5);
    ProSurfacetessellationinputChordheightSet(input, chordHeight);
    ProSurfacetessellationinputUvprojectionSet(input, 0, nullptr);
    return input;
}

void tessellateSurface(CreoPlugin& plugin, ProSurface surface, const MaterialRecord& record, ProMdl model,
                       const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const std::set<int>& surfaceIds, ProSurfaceTessellationInput modelInput, int32_t& vertexOffset,
                       const IntfSurfaceMap& surfaceMap)
{
    const double quality = tessellationQualityOf(plugin.pluginSettings.tessellationQuality);
    int id = 0;
    ProSurfaceIdGet(surface, &id);

    ProTessellation tessellation = nullptr;
    ProError status = tryTessellation(surface, modelInput, tessellation);
    // Only a failure the host reports is retried: first at coarser
    // qualities... (the steps add up in double, as the user's value does)
    if (status != PRO_TK_NO_ERROR || !tessellation) {
        for (double h = quality + kQualityStep; h < 1.0 && status != PRO_TK_NO_ERROR; h += kQualityStep) {
            RetryInput input(model, h);
            status = tryTessellation(surface, input.get(), tessellation);
        }
    }
    // ...then at finer ones.
    if (status != PRO_TK_NO_ERROR || !tessellation) {
        for (double h = quality - kQualityStep; h >= 0.0 && status != PRO_TK_NO_ERROR; h -= kQualityStep) {
            RetryInput input(model, h);
            status = tryTessellation(surface, input.get(), tessellation);
        }
    }
    if (status == PRO_TK_NO_ERROR && tessellation) {
        appendTessellationMesh(plugin.meshBuffers, tessellation, vertexOffset);
        ProTessellationFree(tessellation);
    }
    if (plugin.pluginSettings.includeNURBS) {
        writeSurfaceNurbs(plugin, surface, id, record, model, modelName, interfaceData, edgeIndex, surfaceIds, surfaceMap);
    }
}
