// Host functions of the interface-data area: a part's boundary
// representation (interface data with its B-spline surfaces, quilts and
// edges), the contours and edges of the model's surfaces with their geometry
// records, and curve records with their B-spline data. What they serve is
// derived from the model's exact surfaces (interface_topology.cpp); every
// record and array handed out is counted (host_allocations.h) under the kinds
// of interface_records.h.
//
// Curve records own their B-spline arrays: ProBsplinedataInit takes over the
// three host arrays it is given (they are no longer live host arrays, so a
// later ProArrayFree of one is an error) and ProCurvedataMemoryFree releases
// them with the record. ProBsplinedataGet hands out copies the caller frees.
#include <cmath>
#include <cstring>

#include "host_visits.h"
#include "interface_records.h"
#include "model_items.h"

namespace sim {

namespace {

using namespace interface_kind;

// Looks the handle up among the live records counted under kData. A miss records a host error
// naming the function.
IntfDataRecord* liveData(HostState& state, const void* handle, const char* function)
{
    auto* record = state.allocations.record<IntfDataRecord>(kData, handle);
    if (record == nullptr)
        state.error(std::string(function) + " with something that is no live interface data");
    return record;
}

// Interface surfaces and the surface data of geometry records are both served.
SurfaceDataRecord* liveSurfaceData(HostState& state, const void* handle, const char* function)
{
    // kSurface records come from interface data and kSurfaceData records from geometry records.
    // Trying both lets either one be passed to the same getters.
    auto* record = state.allocations.record<SurfaceDataRecord>(kSurface, handle);
    if (record == nullptr)
        record = state.allocations.record<SurfaceDataRecord>(kSurfaceData, handle);
    if (record == nullptr)
        state.error(std::string(function) + " with something that is no live surface data");
    return record;
}

CurveRecord* liveCurve(HostState& state, const void* handle, const char* function)
{
    // A curve handle must be a live record created under kCurve.
    auto* record = state.allocations.record<CurveRecord>(kCurve, handle);
    if (record == nullptr)
        state.error(std::string(function) + " with something that is no live curve record");
    return record;
}

// The contour or edge of a derived topology behind a handle; null with a host
// error for anything else.
template <typename T>
T* topologyItem(HostState& state, const void* handle, bool contour, const char* function)
{
    // Checks every session model's InterfaceArea handle set of the asked kind. A handle is the
    // topology object's own address, so a hit is simply cast back.
    if (handle != nullptr) {
        for (const auto& model : state.session.models()) {
            const InterfaceArea* area = model->findArea<InterfaceArea>();
            if (area != nullptr && (contour ? area->contourHandles : area->edgeHandles).count(handle) != 0)
                return static_cast<T*>(const_cast<void*>(handle));
        }
    }
    state.error(std::string(function) +
                (contour ? " with something that is no contour" : " with something that is no edge"));
    return nullptr;
}

// A surface's data record of a kind: its patch, its id and its contours.
SurfaceDataRecord* newSurfaceData(HostState& state, const char* kind, HostSurface& surface, int id,
                                  const InterfaceSwitches& switches)
{
    // The id may differ from the surface's own, because callers pass a switch id. The patch is
    // derived from the surface's exact shape.
    SurfaceDataRecord data;
    data.id = id;
    data.patch = interfacePatch(surface.shape);
    data.pointCount = static_cast<int>(data.patch.controlPoints.size());
    // The shortPoints switch drops the last control point, and its weight when there are weights.
    // A patch of 16 points then reports 15, and its arrays are trimmed to match.
    if (switches.shortPoints && data.pointCount > 0) {
        data.patch.controlPoints.pop_back();
        if (!data.patch.weights.empty())
            data.patch.weights.pop_back();
        --data.pointCount;
    }
    // The contours come from the model's derived topology, keyed by the surface's own id rather
    // than the record id.
    const InterfaceArea& topology = modelTopology(*surface.model);
    auto contours = topology.contours.find(surface.id);
    std::vector<ProContourdata> records;
    if (contours != topology.contours.end()) {
        for (const auto& contour : contours->second) {
            std::vector<int> ids;
            for (const TopoEdge* edge : contour->edges)
                ids.push_back(edge->id);
            // Each contour gets its own counted array of edge ids. The array is remembered in
            // edgeIdArrays so that release can free it, and the contour record points into it.
            int* array = state.allocations.newArray(ids, kContourEdgeIds);
            data.edgeIdArrays.push_back(array);
            records.push_back(ProContourdata{contour->traversal, array});
        }
    }
    // The contours array is always created, and it is empty for a surface that the topology gives
    // no contours.
    data.contours = state.allocations.newArray(records, kContours);
    return state.allocations.newRecord(kind, std::move(data));
}

// Frees the per-contour edge-id arrays, then the contours array, then the record. The kind must be
// the one the record was created under.
void releaseSurfaceData(HostState& state, const char* kind, SurfaceDataRecord* data)
{
    for (int* array : data->edgeIdArrays)
        state.allocations.freeArray(array);
    state.allocations.freeArray(data->contours);
    state.allocations.freeRecord(kind, data);
}

InterfaceSwitches switchesOf(const InterfaceArea& area, int surfaceId)
{
    // A surface without an entry gets default switches.
    auto it = area.switches.find(surfaceId);
    return it == area.switches.end() ? InterfaceSwitches{} : it->second;
}

// ---------------------------------------------------------------------------
// Interface data
// ---------------------------------------------------------------------------

ProError intfDataAlloc(ProAppId app, ProIntfData** data)
{
    HostState* state = enterHost(app, "ProIntfDataAlloc");
    // Hands out a fresh, unconverted record. The fixture can fail it with an empty subject.
    if (state == nullptr || data == nullptr || state->fails("ProIntfDataAlloc", ""))
        return PRO_TK_GENERAL_ERROR;
    *data = reinterpret_cast<ProIntfData*>(state->allocations.newRecord(kData, IntfDataRecord{}));
    return PRO_TK_NO_ERROR;
}

// Fails for a model that is no part, a conversion switched to fail, data
// already converted or no options.
ProError partToProIntfData(ProAppId app, ProMdl handle, ProIntfDataOptions* options, ProIntfData* data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProPartToProIntfData", handle, &state);
    if (model == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = liveData(*state, data, "ProPartToProIntfData");
    if (record == nullptr || options == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The options are stored and the conversion counted before any failure check, so a rejected
    // conversion still shows in lastOptions and conversions.
    InterfaceArea& topology = modelTopology(*model);
    topology.lastOptions = *options;
    ++topology.conversions;
    // A record converts only once, and only a part converts. A fixture conversion failure or a
    // fails hit leaves the record unconverted.
    if (record->converted || model->type != PRO_MDL_PART || topology.conversionFails ||
        state->fails("ProPartToProIntfData", model->name))
        return PRO_TK_GENERAL_ERROR;

    record->model = model;
    record->converted = true;
    // Every surface record made here goes into owned, so ProIntfDataFree releases it. Its id is
    // the switch id when that is non-zero, and otherwise the surface's id.
    auto surfaceRecord = [&](HostSurface* surface) {
        const InterfaceSwitches switches = switchesOf(topology, surface->id);
        SurfaceDataRecord* data =
            newSurfaceData(*state, kSurface, *surface, switches.id != 0 ? switches.id : surface->id, switches);
        record->owned.push_back(data);
        return data;
    };
    // Surfaces switched underQuilt leave the top-level surface list and are gathered into one
    // extra quilt instead.
    std::vector<SurfaceDataRecord*> quiltOfTheirOwn;
    const GeometryArea* geometry = model->findArea<GeometryArea>();
    if (geometry != nullptr) {
        for (const auto& surface : geometry->surfaces) {
            SurfaceDataRecord* data = surfaceRecord(surface.get());
            (switchesOf(topology, surface->id).underQuilt ? quiltOfTheirOwn : record->surfaces).push_back(data);
        }
        for (const auto& quilt : geometry->quilts) {
            std::vector<SurfaceDataRecord*> listed;
            // Quilt members get records of their own, so a surface that is both top-level and in a
            // quilt has two separate records.
            for (const auto& surface : quilt->surfaces)
                listed.push_back(surfaceRecord(surface.get()));
            record->quilts.push_back(listed);
            record->quiltIds.push_back(quilt->id);
        }
    }
    // The extra quilt goes after the real quilts, with quilt id 0.
    if (!quiltOfTheirOwn.empty()) {
        record->quilts.push_back(quiltOfTheirOwn);
        record->quiltIds.push_back(0);
    }
    for (const auto& edge : topology.edges) {
        EdgeRecord copy;
        copy.id = edge->id;
        for (int k = 0; k < 2; ++k) {
            const EdgeSide& side = edge->sides[k];
            copy.surfaceIds[k] = side.surfaceId;
            copy.directions[k] = side.direction;
            copy.curves[k] = side.curve;
            // When the side's surface has the lineCurves switch, a present curve is retyped as a
            // line and the rest of its data is kept.
            if (side.curve.type != PRO_CURVE_TYPE_NONE && switchesOf(topology, side.surfaceId).lineCurves)
                copy.curves[k].type = kCurveTypeLine;
        }
        record->edges.push_back(std::move(copy));
    }
    return PRO_TK_NO_ERROR;
}

ProError intfDataFree(ProAppId app, ProIntfData* data)
{
    HostState* state = enterHost(app, "ProIntfDataFree");
    if (state == nullptr || data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = liveData(*state, data, "ProIntfDataFree");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Releases every owned surface record with its arrays, then the data record itself. Quilt
    // lists and edges are held by value inside the record, and edge records already handed out are
    // separate.
    for (SurfaceDataRecord* surface : record->owned)
        releaseSurfaceData(*state, kSurface, surface);
    state->allocations.freeRecord(kData, record);
    return PRO_TK_NO_ERROR;
}

// The converted data behind a handle; null (a failure) before conversion.
IntfDataRecord* convertedData(HostState& state, const void* handle, const char* function)
{
    IntfDataRecord* record = liveData(state, handle, function);
    // Data that is live but not yet converted returns null without a host error.
    return record != nullptr && record->converted ? record : nullptr;
}

ProError intfDataEdgeCount(ProAppId app, ProIntfData* data, int* count)
{
    HostState* state = enterHost(app, "ProIntfDataEdgeCount");
    if (state == nullptr || count == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataEdgeCount");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *count = static_cast<int>(record->edges.size());
    return PRO_TK_NO_ERROR;
}

ProError intfDataEdgeGet(ProAppId app, ProIntfData* data, int index, ProEdgedata** edge)
{
    HostState* state = enterHost(app, "ProIntfDataEdgeGet");
    if (state == nullptr || edge == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataEdgeGet");
    // Each call hands out a new counted copy of the edge, which the caller frees with
    // ProEdgedataMemoryFree.
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->edges.size()))
        return PRO_TK_GENERAL_ERROR;
    *edge = reinterpret_cast<ProEdgedata*>(
        state->allocations.newRecord(kEdge, record->edges[static_cast<std::size_t>(index)]));
    return PRO_TK_NO_ERROR;
}

ProError intfDataSurfaceCount(ProAppId app, ProIntfData* data, int* count)
{
    HostState* state = enterHost(app, "ProIntfDataSurfaceCount");
    if (state == nullptr || count == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataSurfaceCount");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *count = static_cast<int>(record->surfaces.size());
    return PRO_TK_NO_ERROR;
}

ProError intfDataSurfaceGet(ProAppId app, ProIntfData* data, int index, ProSurfacedata** surface)
{
    HostState* state = enterHost(app, "ProIntfDataSurfaceGet");
    if (state == nullptr || surface == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataSurfaceGet");
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->surfaces.size()))
        return PRO_TK_GENERAL_ERROR;
    *surface = reinterpret_cast<ProSurfacedata*>(record->surfaces[static_cast<std::size_t>(index)]);
    return PRO_TK_NO_ERROR;
}

ProError intfDataQuiltCount(ProAppId app, ProIntfData* data, int* count)
{
    HostState* state = enterHost(app, "ProIntfDataQuiltCount");
    if (state == nullptr || count == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataQuiltCount");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *count = static_cast<int>(record->quilts.size());
    return PRO_TK_NO_ERROR;
}

// A quilt record of its own, with a host array of the interface data's surface records.
ProError intfDataQuiltGet(ProAppId app, ProIntfData* data, int index, ProQuiltdata** quilt)
{
    HostState* state = enterHost(app, "ProIntfDataQuiltGet");
    if (state == nullptr || quilt == nullptr)
        return PRO_TK_GENERAL_ERROR;
    IntfDataRecord* record = convertedData(*state, data, "ProIntfDataQuiltGet");
    if (record == nullptr || index < 0 || index >= static_cast<int>(record->quilts.size()))
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProSurfacedata*> surfaces;
    for (SurfaceDataRecord* surface : record->quilts[static_cast<std::size_t>(index)])
        surfaces.push_back(reinterpret_cast<ProSurfacedata*>(surface));
    // The quilt id comes from the geometry quilt, or is 0 for the extra underQuilt quilt. The
    // surface array is new for each call and is freed with the quilt record.
    ProQuiltdata value{record->quiltIds[static_cast<std::size_t>(index)],
                       state->allocations.newArray(surfaces, kQuiltSurfaces)};
    *quilt = state->allocations.newRecord(kQuilt, value);
    return PRO_TK_NO_ERROR;
}

ProError quiltdataMemoryFree(ProAppId app, ProQuiltdata* quilt)
{
    HostState* state = enterHost(app, "ProQuiltdataMemoryFree");
    if (state == nullptr || quilt == nullptr)
        return PRO_TK_GENERAL_ERROR;
    auto* record = state->allocations.record<ProQuiltdata>(kQuilt, quilt);
    if (record == nullptr) {
        state->error("ProQuiltdataMemoryFree of something that is no live interface quilt");
        return PRO_TK_GENERAL_ERROR;
    }
    // The surface array goes first, because the record is what holds its pointer.
    state->allocations.freeArray(record->surfaces);
    state->allocations.freeRecord(kQuilt, record);
    return PRO_TK_NO_ERROR;
}

// ---------------------------------------------------------------------------
// Interface edges and surfaces
// ---------------------------------------------------------------------------

ProError edgedataGet(ProAppId app, ProEdgedata* edge, int* id, int* surfaceIds, int* directions,
                     ProCurvedata** uvCurves)
{
    HostState* state = enterHost(app, "ProEdgedataGet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The edge must be a live edge record handed out by ProIntfDataEdgeGet.
    auto* record = state->allocations.record<EdgeRecord>(kEdge, edge);
    if (record == nullptr) {
        state->error("ProEdgedataGet with something that is no live interface edge");
        return PRO_TK_GENERAL_ERROR;
    }
    CurveRecord* curves[2] = {nullptr, nullptr};
    // When uvCurves is given, both entries must be live curve records. Both are checked before
    // anything is written, so a failure leaves every output untouched.
    if (uvCurves != nullptr) {
        for (int k = 0; k < 2; ++k) {
            curves[k] = liveCurve(*state, uvCurves[k], "ProEdgedataGet");
            if (curves[k] == nullptr)
                return PRO_TK_GENERAL_ERROR;
        }
    }
    if (id != nullptr)
        *id = record->id;
    for (int k = 0; k < 2; ++k) {
        if (surfaceIds != nullptr)
            surfaceIds[k] = record->surfaceIds[k];
        if (directions != nullptr)
            directions[k] = record->directions[k];
        if (curves[k] != nullptr) {
            // The side's curve is copied into the caller's record. It counts as filled only when a
            // curve exists, so ProCurvedataTypeGet reports NONE for a side without one.
            curves[k]->curve = record->curves[k];
            curves[k]->filled = record->curves[k].type != PRO_CURVE_TYPE_NONE;
        }
    }
    return PRO_TK_NO_ERROR;
}

ProError edgedataMemoryFree(ProAppId app, ProEdgedata* edge)
{
    HostState* state = enterHost(app, "ProEdgedataMemoryFree");
    if (state == nullptr || edge == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return freeHostRecord(*state, "ProEdgedataMemoryFree", kEdge, edge, "interface edge");
}

ProError surfacedataGet(ProAppId app, ProSurfacedata* data, int* surfaceType, ProSurfaceshapedata** shape, int* id)
{
    HostState* state = enterHost(app, "ProSurfacedataGet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    SurfaceDataRecord* record = liveSurfaceData(*state, data, "ProSurfacedataGet");
    if (record == nullptr || state->fails("ProSurfacedataGet", std::to_string(record->id)))
        return PRO_TK_GENERAL_ERROR;
    if (surfaceType != nullptr)
        *surfaceType = record->type;
    // The shape handle is the surface data record itself, and ProBsplinesrfdataGet accepts it
    // through liveSurfaceData.
    if (shape != nullptr)
        *shape = reinterpret_cast<ProSurfaceshapedata*>(record);
    if (id != nullptr)
        *id = record->id;
    return PRO_TK_NO_ERROR;
}

ProError surfacedataContourArrayGet(ProAppId app, ProSurfacedata* data, ProContourdata** contours)
{
    HostState* state = enterHost(app, "ProSurfacedataContourArrayGet");
    if (state == nullptr || contours == nullptr)
        return PRO_TK_GENERAL_ERROR;
    SurfaceDataRecord* record = liveSurfaceData(*state, data, "ProSurfacedataContourArrayGet");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *contours = record->contours;
    return PRO_TK_NO_ERROR;
}

// The arrays stay the shape's; the point count is the host's own (which a
// fixture switch makes one short).
ProError bsplinesrfdataGet(ProAppId app, ProSurfaceshapedata* shape, int* degrees, double** uKnots, double** vKnots,
                           double** weights, Pro3dPnt** controlPoints, int* uKnotCount, int* vKnotCount,
                           int* controlPointCount)
{
    HostState* state = enterHost(app, "ProBsplinesrfdataGet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    SurfaceDataRecord* record = liveSurfaceData(*state, shape, "ProBsplinesrfdataGet");
    if (record == nullptr || record->type != kSurfaceTypeBspline ||
        state->fails("ProBsplinesrfdataGet", std::to_string(record->id)))
        return PRO_TK_GENERAL_ERROR;
    BsplinePatchShape& patch = record->patch;
    static_assert(sizeof(Pro3dPnt) == sizeof(Point3), "points share their layout");
    if (degrees != nullptr) {
        degrees[0] = patch.uDegree;
        degrees[1] = patch.vDegree;
    }
    if (uKnots != nullptr)
        *uKnots = patch.uKnots.data();
    if (vKnots != nullptr)
        *vKnots = patch.vKnots.data();
    if (weights != nullptr)
        *weights = patch.weights.empty() ? nullptr : patch.weights.data();
    if (controlPoints != nullptr)
        *controlPoints = reinterpret_cast<Pro3dPnt*>(patch.controlPoints.data());
    if (uKnotCount != nullptr)
        *uKnotCount = static_cast<int>(patch.uKnots.size());
    if (vKnotCount != nullptr)
        *vKnotCount = static_cast<int>(patch.vKnots.size());
    if (controlPointCount != nullptr)
        *controlPointCount = record->pointCount;
    return PRO_TK_NO_ERROR;
}

// ---------------------------------------------------------------------------
// Curve records
// ---------------------------------------------------------------------------

ProError curvedataAlloc(ProAppId app, ProCurvedata** curve)
{
    HostState* state = enterHost(app, "ProCurvedataAlloc");
    if (state == nullptr || curve == nullptr || state->fails("ProCurvedataAlloc", ""))
        return PRO_TK_GENERAL_ERROR;
    CurveRecord empty;
    // A new record starts with no curve, and ProBsplinedataInit or ProEdgedataGet fills it.
    empty.curve.type = PRO_CURVE_TYPE_NONE;
    *curve = reinterpret_cast<ProCurvedata*>(state->allocations.newRecord(kCurve, std::move(empty)));
    return PRO_TK_NO_ERROR;
}

ProError curvedataMemoryFree(ProAppId app, ProCurvedata* curve)
{
    HostState* state = enterHost(app, "ProCurvedataMemoryFree");
    if (state == nullptr || curve == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return freeHostRecord(*state, "ProCurvedataMemoryFree", kCurve, curve, "curve record");
}

ProError curvedataTypeGet(ProAppId app, ProCurvedata* curve, int* type)
{
    HostState* state = enterHost(app, "ProCurvedataTypeGet");
    if (state == nullptr || type == nullptr)
        return PRO_TK_GENERAL_ERROR;
    CurveRecord* record = liveCurve(*state, curve, "ProCurvedataTypeGet");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *type = record->filled ? record->curve.type : PRO_CURVE_TYPE_NONE;
    return PRO_TK_NO_ERROR;
}

ProError bsplinedataGet(ProAppId app, ProCurvedata* curve, int* degree, double** knots, double** weights,
                        Pro3dPnt** points, int* knotCount, int* pointCount)
{
    HostState* state = enterHost(app, "ProBsplinedataGet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    CurveRecord* record = liveCurve(*state, curve, "ProBsplinedataGet");
    if (record == nullptr || !record->filled || record->curve.type != PRO_CURVE_TYPE_BSPLINE ||
        state->fails("ProBsplinedataGet", ""))
        return PRO_TK_GENERAL_ERROR;
    const UvCurve& c = record->curve;
    if (degree != nullptr)
        *degree = c.degree;
    if (knots != nullptr)
        *knots = state->allocations.newArray(c.knots, kCurveKnots);
    if (weights != nullptr)
        *weights = c.weights.empty() ? nullptr : state->allocations.newArray(c.weights, kCurveWeights);
    if (points != nullptr) {
        // The points array is allocated by count and element size, then filled with a byte copy,
        // which relies on the shared point layout.
        void* array = state->allocations.newArray(static_cast<int>(c.points.size()), sizeof(Pro3dPnt), kCurvePoints);
        if (!c.points.empty())
            std::memcpy(array, c.points.data(), c.points.size() * sizeof(Pro3dPnt));
        *points = static_cast<Pro3dPnt*>(array);
    }
    if (knotCount != nullptr)
        *knotCount = static_cast<int>(c.knots.size());
    if (pointCount != nullptr)
        *pointCount = static_cast<int>(c.points.size());
    return PRO_TK_NO_ERROR;
}

// Takes over the arrays on success: a degree from 0, at least one point, as
// many knots as points + degree + 1 (not decreasing), weights (when given)
// positive, each array a live host array long enough. Anything else fails
// and leaves the arrays with the caller; arrays that are no live host arrays
// are the caller's misuse.
ProError bsplinedataInit(ProAppId app, int degree, double* knots, double* weights, Pro3dPnt* points, int knotCount,
                         int pointCount, ProCurvedata* curve)
{
    HostState* state = enterHost(app, "ProBsplinedataInit");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    CurveRecord* record = liveCurve(*state, curve, "ProBsplinedataInit");
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Each non-null array must be live before anything else is checked. Otherwise it is a host
    // error, not a plain failure.
    for (const void* array :
         {static_cast<const void*>(knots), static_cast<const void*>(weights), static_cast<const void*>(points)}) {
        if (array != nullptr && !state->allocations.isArray(array)) {
            state->error("ProBsplinedataInit with an array that is no live host array");
            return PRO_TK_GENERAL_ERROR;
        }
    }
    // Degree 3 with 4 points needs 4 + 3 + 1 = 8 knots. The sum is taken in long long so that it
    // cannot overflow int.
    if (state->fails("ProBsplinedataInit", "") || knots == nullptr || points == nullptr || degree < 0 ||
        pointCount < 1 || static_cast<long long>(knotCount) != static_cast<long long>(pointCount) + degree + 1 ||
        state->allocations.arraySize(knots) < knotCount || state->allocations.arraySize(points) < pointCount ||
        (weights != nullptr && state->allocations.arraySize(weights) < pointCount))
        return PRO_TK_GENERAL_ERROR;
    UvCurve filled;
    filled.degree = degree;
    for (int i = 0; i < knotCount; ++i) {
        // Knots must be finite and never decrease. Returning here leaves the record and the arrays
        // unchanged.
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return PRO_TK_GENERAL_ERROR;
        filled.knots.push_back(knots[i]);
    }
    for (int i = 0; i < pointCount; ++i) {
        if (weights != nullptr) {
            // Written as !(w > 0) so that NaN weights are rejected as well.
            if (!(weights[i] > 0.0))
                return PRO_TK_GENERAL_ERROR;
            filled.weights.push_back(weights[i]);
        }
        filled.points.push_back(Point3{{points[i][0], points[i][1], points[i][2]}});
    }
    // The record is committed only after every check passes. Then the caller's arrays are freed,
    // since the record now holds its own copies.
    record->curve = std::move(filled);
    record->filled = true;
    state->allocations.freeArray(knots);
    if (weights != nullptr)
        state->allocations.freeArray(weights);
    state->allocations.freeArray(points);
    return PRO_TK_NO_ERROR;
}

// ---------------------------------------------------------------------------
// Contours, edges and geometry records of the model's surfaces
// ---------------------------------------------------------------------------

ProError surfaceContourVisit(ProAppId app, ProSurface handle, ProContourVisitAction action,
                             ProContourFilterAction filter, ProAppData data)
{
    HostState* state = enterHost(app, "ProSurfaceContourVisit");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = hostSurface(*state, handle, "ProSurfaceContourVisit");
    if (surface == nullptr || state->fails("ProSurfaceContourVisit", geometrySubject(*surface->model, surface->id)))
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProContour> items;
    const InterfaceArea& topology = modelTopology(*surface->model);
    // The contour handles are the TopoContour addresses from the model's topology, kept in their
    // stored order.
    auto contours = topology.contours.find(surface->id);
    if (contours != topology.contours.end())
        for (const auto& contour : contours->second)
            items.push_back(reinterpret_cast<ProContour>(contour.get()));
    return visitItems(*state, "ProSurfaceContourVisit", items, action, filter, data);
}

ProError contourTraversalGet(ProAppId app, ProContour handle, int* traversal)
{
    HostState* state = enterHost(app, "ProContourTraversalGet");
    if (state == nullptr || traversal == nullptr)
        return PRO_TK_GENERAL_ERROR;
    TopoContour* contour = topologyItem<TopoContour>(*state, handle, true, "ProContourTraversalGet");
    if (contour == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *traversal = contour->traversal;
    return PRO_TK_NO_ERROR;
}

ProError contourEdgeVisit(ProAppId app, ProSurface surfaceHandle, ProContour handle, ProEdgeVisitAction action,
                          ProEdgeFilterAction filter, ProAppData data)
{
    HostState* state = enterHost(app, "ProContourEdgeVisit");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = hostSurface(*state, surfaceHandle, "ProContourEdgeVisit");
    TopoContour* contour = topologyItem<TopoContour>(*state, handle, true, "ProContourEdgeVisit");
    if (surface == nullptr || contour == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The contour must belong to this surface, both by its surface id and in the surface model's
    // own contour handles.
    if (contour->surfaceId != surface->id || modelTopology(*surface->model).contourHandles.count(contour) == 0) {
        state->error("ProContourEdgeVisit with a contour of another surface");
        return PRO_TK_GENERAL_ERROR;
    }
    std::vector<ProEdge> items;
    for (TopoEdge* edge : contour->edges)
        items.push_back(reinterpret_cast<ProEdge>(edge));
    return visitItems(*state, "ProContourEdgeVisit", items, action, filter, data);
}

ProError edgeIdGet(ProAppId app, ProEdge handle, int* id)
{
    HostState* state = enterHost(app, "ProEdgeIdGet");
    if (state == nullptr || id == nullptr)
        return PRO_TK_GENERAL_ERROR;
    TopoEdge* edge = topologyItem<TopoEdge>(*state, handle, false, "ProEdgeIdGet");
    if (edge == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *id = edge->id;
    return PRO_TK_NO_ERROR;
}

ProError surfaceDataGet(ProAppId app, ProSurface handle, ProGeomitemdata** data)
{
    HostState* state = enterHost(app, "ProSurfaceDataGet");
    if (state == nullptr || data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    HostSurface* surface = hostSurface(*state, handle, "ProSurfaceDataGet");
    if (surface == nullptr || state->fails("ProSurfaceDataGet", geometrySubject(*surface->model, surface->id)))
        return PRO_TK_GENERAL_ERROR;
    // Each call builds a new surface data record under kSurfaceData, with default switches and the
    // surface's own id, wrapped in a counted geometry item record.
    SurfaceDataRecord* surfaceData = newSurfaceData(*state, kSurfaceData, *surface, surface->id, InterfaceSwitches{});
    ProGeomitemdata value{kItemTypeSurface, reinterpret_cast<ProSurfacedata*>(surfaceData)};
    *data = state->allocations.newRecord(kGeomitemdata, value);
    return PRO_TK_NO_ERROR;
}

ProError geomitemdataFree(ProAppId app, ProGeomitemdata** data)
{
    HostState* state = enterHost(app, "ProGeomitemdataFree");
    if (state == nullptr || data == nullptr || *data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    auto* record = state->allocations.record<ProGeomitemdata>(kGeomitemdata, *data);
    if (record == nullptr) {
        state->error("ProGeomitemdataFree of something that is no live geometry item data");
        return PRO_TK_GENERAL_ERROR;
    }
    // The wrapped surface data is released only if it is still live under kSurfaceData, and then
    // the wrapper is freed.
    auto* surfaceData = state->allocations.record<SurfaceDataRecord>(kSurfaceData, record->surfaceData);
    if (surfaceData != nullptr)
        releaseSurfaceData(*state, kSurfaceData, surfaceData);
    state->allocations.freeRecord(kGeomitemdata, record);
    *data = nullptr;
    return PRO_TK_NO_ERROR;
}

}  // namespace

// Registers every interface-data, curve, contour and edge function listed here in the host table.
void registerInterfaceDataFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProIntfDataAlloc, intfDataAlloc);
    SIM_HOST_FUNCTION(table, ProPartToProIntfData, partToProIntfData);
    SIM_HOST_FUNCTION(table, ProIntfDataFree, intfDataFree);
    SIM_HOST_FUNCTION(table, ProIntfDataEdgeCount, intfDataEdgeCount);
    SIM_HOST_FUNCTION(table, ProIntfDataEdgeGet, intfDataEdgeGet);
    SIM_HOST_FUNCTION(table, ProIntfDataSurfaceCount, intfDataSurfaceCount);
    SIM_HOST_FUNCTION(table, ProIntfDataSurfaceGet, intfDataSurfaceGet);
    SIM_HOST_FUNCTION(table, ProIntfDataQuiltCount, intfDataQuiltCount);
    SIM_HOST_FUNCTION(table, ProIntfDataQuiltGet, intfDataQuiltGet);
    SIM_HOST_FUNCTION(table, ProQuiltdataMemoryFree, quiltdataMemoryFree);
    SIM_HOST_FUNCTION(table, ProEdgedataGet, edgedataGet);
    SIM_HOST_FUNCTION(table, ProEdgedataMemoryFree, edgedataMemoryFree);
    SIM_HOST_FUNCTION(table, ProSurfacedataGet, surfacedataGet);
    SIM_HOST_FUNCTION(table, ProSurfacedataContourArrayGet, surfacedataContourArrayGet);
    SIM_HOST_FUNCTION(table, ProBsplinesrfdataGet, bsplinesrfdataGet);
    SIM_HOST_FUNCTION(table, ProCurvedataAlloc, curvedataAlloc);
    SIM_HOST_FUNCTION(table, ProCurvedataMemoryFree, curvedataMemoryFree);
    SIM_HOST_FUNCTION(table, ProCurvedataTypeGet, curvedataTypeGet);
    SIM_HOST_FUNCTION(table, ProBsplinedataGet, bsplinedataGet);
    SIM_HOST_FUNCTION(table, ProBsplinedataInit, bsplinedataInit);
    SIM_HOST_FUNCTION(table, ProSurfaceContourVisit, surfaceContourVisit);
    SIM_HOST_FUNCTION(table, ProContourTraversalGet, contourTraversalGet);
    SIM_HOST_FUNCTION(table, ProContourEdgeVisit, contourEdgeVisit);
    SIM_HOST_FUNCTION(table, ProEdgeIdGet, edgeIdGet);
    SIM_HOST_FUNCTION(table, ProSurfaceDataGet, surfaceDataGet);
    SIM_HOST_FUNCTION(table, ProGeomitemdataFree, geomitemdataFree);
}

}  // namespace sim
