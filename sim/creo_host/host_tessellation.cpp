// The host's own tessellation of its surfaces: tessellation inputs (chord
// height, uv projection), ProSurfaceTessellationGet with its fixture
// switches, and the four arrays of a tessellation. Every height asked for is
// recorded in the model's geometry (GeometryArea::requests).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry_area.h"
#include "host_state.h"

namespace sim {

namespace {

// Serves the host's surface tessellation calls in this order: allocate an input record, set a
// chord height (and optionally a uv projection), ask for one surface's tessellation, read its four
// arrays, then free both records. Input and tessellation records live in the host's counted
// allocations under the two kind strings, and every lookup checks that a handle is a live record
// of that kind. Each request that reaches a live surface and input is pushed to the model's
// GeometryArea requests before it is answered, whether served or refused. A mesh is a uniform grid
// of parameter samples whose segment counts come from a chord-deviation search; it is cached on
// the surface by chord height and shared with every tessellation record made from it.
const char* const kInputKind = "tessellation input";
const char* const kTessellationKind = "tessellation";

// State behind one ProSurfaceTessellationInput; heightSet, not chordHeight's value, tells whether
// a height was given, since a fresh record's height is 0.
struct TessellationInput {
    double chordHeight = 0.0;
    bool heightSet = false;
    // -1 until a projection is set; stored exactly as the caller passes it, with no range check.
    int projection = -1;
};

// Record behind a ProTessellation: the shared, read-only mesh and a copy of the surface's switches
// taken when the tessellation was made, so the array getters read the switches as they were then.
struct Tessellation {
    std::shared_ptr<const SurfaceMesh> mesh;
    TessellationSwitches switches;
};

double distance(const Point3& a, const Point3& b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

// The largest distance between the surface and the chords of n equal
// segments along one parameter direction, measured at the segments' middles
// on five lines across the other direction.
double chordDeviation(const SurfaceShape& shape, bool alongU, int n)
{
    const ParameterRange& r = shape.range;
    // a runs along the chosen direction and b across it; at() swaps them back into (u, v) order
    // before calling evaluateSurface.
    const double a0 = alongU ? r.uMin : r.vMin, a1 = alongU ? r.uMax : r.vMax;
    const double b0 = alongU ? r.vMin : r.uMin, b1 = alongU ? r.vMax : r.uMax;
    auto at = [&](double a, double b) {
        return alongU ? evaluateSurface(shape, a, b).point : evaluateSurface(shape, b, a).point;
    };
    double worst = 0.0;
    // Five lines across the other direction, at fractions 0, 1/4, 1/2, 3/4 and 1 of its range.
    for (int line = 0; line <= 4; ++line) {
        const double b = b0 + (b1 - b0) * line / 4.0;
        // previous carries each segment's end forward as the next segment's start, so each segment
        // costs two new evaluations: its end and its middle.
        Point3 previous = at(a0, b);
        for (int k = 0; k < n; ++k) {
            const double s0 = a0 + (a1 - a0) * k / n;
            const double s1 = a0 + (a1 - a0) * (k + 1) / n;
            const Point3 next = at(s1, b);
            const Point3 middle = at(0.5 * (s0 + s1), b);
            const Point3 chordMiddle = {
                {0.5 * (previous[0] + next[0]), 0.5 * (previous[1] + next[1]), 0.5 * (previous[2] + next[2])}};
            // For a circular arc of radius 1 split into segments of angle θ, this distance is 1 −
            // cos(θ/2); a quarter turn in one segment gives about 0.293.
            worst = std::max(worst, distance(middle, chordMiddle));
            previous = next;
        }
    }
    return worst;
}

// The fewest segments (in the host's sequence 1, 2, 3, 4, 5, 6, 7, 8, 10,
// ...: a quarter more each step) whose chords stay within the height.
int segmentsFor(const SurfaceShape& shape, bool alongU, double chordHeight)
{
    // Starts at one segment and grows until every measured deviation is within the height: 1 to 4
    // by one, then by n/4 in integer division (8 + 2 = 10, 10 + 2 = 12, 12 + 3 = 15). At
    // kMaxSegments it stops even if the deviation is still too large, so a zero height ends there.
    // Example: a quarter arc of radius 1 at height 0.01 deviates 0.0123 with 5 segments and 0.0086
    // with 6, giving 6.
    int n = 1;
    while (n < kMaxSegments && chordDeviation(shape, alongU, n) > chordHeight)
        n = std::min<int>(kMaxSegments, n < 4 ? n + 1 : n + n / 4);
    return n;
}

// surfaceOut is written even when the lookup fails, so callers can rely on it being set; the model
// is null whenever the surface is.
Model* modelOfSurface(HostState& state, ProSurface handle, const char* function, HostSurface** surfaceOut)
{
    HostSurface* surface = hostSurface(state, handle, function);
    *surfaceOut = surface;
    return surface != nullptr ? surface->model : nullptr;
}

ProError surfacetessellationinputAlloc(ProAppId app, ProSurfaceTessellationInput* input)
{
    HostState* state = enterHost(app, "ProSurfacetessellationinputAlloc");
    // Besides a bad app or output pointer, the fixture can switch this call to fail (state->fails
    // with an empty subject); no record is made then.
    if (state == nullptr || input == nullptr || state->fails("ProSurfacetessellationinputAlloc", ""))
        return PRO_TK_GENERAL_ERROR;
    *input =
        reinterpret_cast<ProSurfaceTessellationInput>(state->allocations.newRecord(kInputKind, TessellationInput{}));
    return PRO_TK_NO_ERROR;
}

// Returns null and reports the plug-in's misuse for any handle that is not a live record of the
// input kind, such as a freed input or a tessellation handle.
TessellationInput* liveInput(HostState& state, ProSurfaceTessellationInput input, const char* function)
{
    auto* record = state.allocations.record<TessellationInput>(kInputKind, input);
    if (record == nullptr)
        state.error(std::string(function) + " with something that is no live tessellation input");
    return record;
}

ProError surfacetessellationinputChordheightSet(ProAppId app, ProSurfaceTessellationInput input, double chordHeight)
{
    HostState* state = enterHost(app, "ProSurfacetessellationinputChordheightSet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    TessellationInput* record = liveInput(*state, input, "ProSurfacetessellationinputChordheightSet");
    // !(h > 0) rejects zero, negatives and NaN, and isfinite rejects infinity; on failure the
    // record keeps any height set earlier.
    if (record == nullptr || !(chordHeight > 0.0) || !std::isfinite(chordHeight))
        return PRO_TK_GENERAL_ERROR;
    record->chordHeight = chordHeight;
    record->heightSet = true;
    return PRO_TK_NO_ERROR;
}

// The projection function argument is accepted but unnamed and never read; only the type is kept.
ProError surfacetessellationinputUvprojectionSet(ProAppId app, ProSurfaceTessellationInput input, int projectionType,
                                                 ProUvProjectionFunction)
{
    HostState* state = enterHost(app, "ProSurfacetessellationinputUvprojectionSet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    TessellationInput* record = liveInput(*state, input, "ProSurfacetessellationinputUvprojectionSet");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    record->projection = projectionType;
    return PRO_TK_NO_ERROR;
}

ProError surfacetessellationinputFree(ProAppId app, ProSurfaceTessellationInput input)
{
    HostState* state = enterHost(app, "ProSurfacetessellationinputFree");
    // A null handle fails here without reaching freeHostRecord, so it is not reported as a misuse.
    if (state == nullptr || input == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return freeHostRecord(*state, "ProSurfacetessellationinputFree", kInputKind, input, "tessellation input");
}

// Fails for an input without a chord height, a height outside the surface's
// fixture switches, or a surface switched to fail; the parameters come under
// projection 0 as the surface's own (u, v).
ProError surfaceTessellationGet(ProAppId app, ProSurface handle, ProSurfaceTessellationInput input,
                                ProTessellation* tessellation)
{
    HostState* state = enterHost(app, "ProSurfaceTessellationGet");
    if (state == nullptr || tessellation == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = nullptr;
    // Both lookups run before either result is checked, so a bad surface and a bad input are each
    // reported.
    Model* model = modelOfSurface(*state, handle, "ProSurfaceTessellationGet", &surface);
    TessellationInput* record = liveInput(*state, input, "ProSurfaceTessellationGet");
    if (model == nullptr || record == nullptr)
        return PRO_TK_GENERAL_ERROR;

    TessellationRequest request;
    request.surfaceId = surface->id;
    request.chordHeight = record->chordHeight;
    const TessellationSwitches& switches = surface->switches;
    // Comparisons are written as negations so that NaN bounds refuse nothing. Example: with
    // failBelow 0.01, a height of 0.005 is refused and still recorded with served false. The
    // fixture's failure switch is consulted last and only after the height checks pass, through &&
    // short-circuiting.
    request.served = record->heightSet && !(record->chordHeight < switches.failBelow) &&
                     !(record->chordHeight > switches.failAbove) &&
                     !state->fails("ProSurfaceTessellationGet", geometrySubject(*model, surface->id));
    // Recorded before the refusal return, so the model's request list also shows requests that
    // were refused.
    model->area<GeometryArea>().requests.push_back(request);
    if (!request.served)
        return PRO_TK_GENERAL_ERROR;

    // The mesh comes from the surface's cache keyed by the exact height; the switches are copied
    // into the record.
    Tessellation result{surfaceMesh(*surface, record->chordHeight), switches};
    *tessellation =
        reinterpret_cast<ProTessellation>(state->allocations.newRecord(kTessellationKind, std::move(result)));
    return PRO_TK_NO_ERROR;
}

// Same check as liveInput, for the tessellation kind.
Tessellation* liveTessellation(HostState& state, ProTessellation handle, const char* function)
{
    auto* record = state.allocations.record<Tessellation>(kTessellationKind, handle);
    if (record == nullptr)
        state.error(std::string(function) + " with something that is no live tessellation");
    return record;
}

// A host array holding the first `count` elements of `values`.
template <typename Element, typename Stored>
Element* arrayOf(HostState& state, const std::vector<Stored>& values, std::size_t count, const char* kind)
{
    // The raw byte copy below depends on this: the host element and the stored element must have
    // the same size.
    static_assert(sizeof(Element) == sizeof(Stored), "the host's element and the stored one share their layout");
    // Asking for more elements than are stored yields only the stored ones.
    count = std::min(count, values.size());
    void* array = state.allocations.newArray(static_cast<int>(count), static_cast<int>(sizeof(Element)), kind);
    // An empty result still gets a host array of zero elements; the copy is skipped, so an empty
    // vector's data pointer is never used.
    if (count > 0)
        std::memcpy(array, values.data(), count * sizeof(Element));
    return static_cast<Element*>(array);
}

// A negative keep means no limit. Example: with 9 stored, keep 3 gives 3, keep 20 gives 9 and keep
// -1 gives 9.
std::size_t keptCount(int keep, std::size_t all)
{
    return keep < 0 ? all : std::min(all, static_cast<std::size_t>(keep));
}

// One of the tessellation's arrays as a new host array: a failure when the
// surface's switches drop it (drop), only the elements for the first vertices
// when they keep fewer (keep); without a switch the whole array.
template <typename Element, typename Stored>
ProError tessellationArrayGet(ProAppId app, const char* function, ProTessellation handle, Element** array,
                              const std::vector<Stored> SurfaceMesh::*values, const char* kind,
                              bool TessellationSwitches::*drop = nullptr, int TessellationSwitches::*keep = nullptr)
{
    HostState* state = enterHost(app, function);
    if (state == nullptr || array == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Tessellation* t = liveTessellation(*state, handle, function);
    // A dropped array fails with no misuse reported, since the plug-in did nothing wrong.
    if (t == nullptr || (drop != nullptr && t->switches.*drop))
        return PRO_TK_GENERAL_ERROR;
    const std::vector<Stored>& all = (*t->mesh).*values;
    *array = arrayOf<Element>(*state, all, keptCount(keep != nullptr ? t->switches.*keep : -1, all.size()), kind);
    return PRO_TK_NO_ERROR;
}

// Vertices have no drop or keep switch, so a live tessellation always gives all of them.
ProError tessellationVerticesGet(ProAppId app, ProTessellation handle, Pro3dPnt** vertices)
{
    return tessellationArrayGet(app, "ProTessellationVerticesGet", handle, vertices, &SurfaceMesh::vertices,
                                "tessellation vertices");
}

ProError tessellationNormalsGet(ProAppId app, ProTessellation handle, ProVector** normals)
{
    return tessellationArrayGet(app, "ProTessellationNormalsGet", handle, normals, &SurfaceMesh::normals,
                                "tessellation normals", &TessellationSwitches::dropNormals,
                                &TessellationSwitches::keepNormals);
}

ProError tessellationParamsGet(ProAppId app, ProTessellation handle, ProUvParam** params)
{
    return tessellationArrayGet(app, "ProTessellationParamsGet", handle, params, &SurfaceMesh::params,
                                "tessellation params", &TessellationSwitches::dropParams,
                                &TessellationSwitches::keepParams);
}

// Facets can be dropped but have no keep switch, so they are all given or none.
ProError tessellationFacetsGet(ProAppId app, ProTessellation handle, ProTriangle** facets)
{
    return tessellationArrayGet(app, "ProTessellationFacetsGet", handle, facets, &SurfaceMesh::facets,
                                "tessellation facets", &TessellationSwitches::dropFacets);
}

ProError tessellationFree(ProAppId app, ProTessellation handle)
{
    HostState* state = enterHost(app, "ProTessellationFree");
    if (state == nullptr || handle == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return freeHostRecord(*state, "ProTessellationFree", kTessellationKind, handle, "tessellation");
}

}  // namespace

// Samples a grid of (uSegments + 1) × (vSegments + 1) points with v varying fastest, so the vertex
// at (i, j) has index i * columns + j. Normals and params line up with the vertices one to one.
// Each cell gives two triangles, for 2 × uSegments × vSegments facets in total.
SurfaceMesh tessellateShape(const SurfaceShape& shape, double chordHeight)
{
    SurfaceMesh mesh;
    mesh.uSegments = segmentsFor(shape, true, chordHeight);
    mesh.vSegments = segmentsFor(shape, false, chordHeight);
    const ParameterRange& r = shape.range;
    const int columns = mesh.vSegments + 1;
    for (int i = 0; i <= mesh.uSegments; ++i) {
        // The last row and column are set exactly to uMax and vMax, so rounding in the division
        // cannot leave a gap at the range's end.
        const double u = i == mesh.uSegments ? r.uMax : r.uMin + (r.uMax - r.uMin) * i / mesh.uSegments;
        for (int j = 0; j < columns; ++j) {
            const double v = j == mesh.vSegments ? r.vMax : r.vMin + (r.vMax - r.vMin) * j / mesh.vSegments;
            const SurfacePoint at = evaluateSurface(shape, u, v);
            mesh.vertices.push_back(at.point);
            mesh.normals.push_back(surfaceNormal(at));
            mesh.params.push_back({{u, v}});
        }
    }
    // Example with one segment each way: columns is 2 and the vertices are 0 (uMin, vMin), 1
    // (uMin, vMax), 2 (uMax, vMin), 3 (uMax, vMax), giving facets {0, 2, 3} and {0, 3, 1}.
    for (int i = 0; i < mesh.uSegments; ++i) {
        for (int j = 0; j < mesh.vSegments; ++j) {
            const int a = i * columns + j, b = (i + 1) * columns + j;
            mesh.facets.push_back({{a, b, b + 1}});
            mesh.facets.push_back({{a, b + 1, a + 1}});
        }
    }
    return mesh;
}

// Cached by the exact chord height, so two heights that lead to the same segment counts still get
// separate meshes; every caller at one height shares a single mesh object.
std::shared_ptr<const SurfaceMesh> surfaceMesh(HostSurface& surface, double chordHeight)
{
    auto it = surface.meshes.find(chordHeight);
    if (it != surface.meshes.end())
        return it->second;
    auto mesh = std::make_shared<const SurfaceMesh>(tessellateShape(surface.shape, chordHeight));
    surface.meshes[chordHeight] = mesh;
    return mesh;
}

// Fills each surface's cache at this height in advance, so later tessellation requests at the same
// height find their mesh ready.
void prepareSurfaceMeshes(Model& model, double chordHeight)
{
    for (auto& entry : model.area<GeometryArea>().surfaceById)
        surfaceMesh(*entry.second, chordHeight);
}

// Binds each host function name to its implementation in this file.
void registerTessellationFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProSurfacetessellationinputAlloc, surfacetessellationinputAlloc);
    SIM_HOST_FUNCTION(table, ProSurfacetessellationinputChordheightSet, surfacetessellationinputChordheightSet);
    SIM_HOST_FUNCTION(table, ProSurfacetessellationinputUvprojectionSet, surfacetessellationinputUvprojectionSet);
    SIM_HOST_FUNCTION(table, ProSurfacetessellationinputFree, surfacetessellationinputFree);
    SIM_HOST_FUNCTION(table, ProSurfaceTessellationGet, surfaceTessellationGet);
    SIM_HOST_FUNCTION(table, ProTessellationVerticesGet, tessellationVerticesGet);
    SIM_HOST_FUNCTION(table, ProTessellationNormalsGet, tessellationNormalsGet);
    SIM_HOST_FUNCTION(table, ProTessellationParamsGet, tessellationParamsGet);
    SIM_HOST_FUNCTION(table, ProTessellationFacetsGet, tessellationFacetsGet);
    SIM_HOST_FUNCTION(table, ProTessellationFree, tessellationFree);
}

}  // namespace sim
