// buildIntfSurfaceMap: the part converted into interface data, its edges
// indexed by id, and its B-spline patches assigned to the model's surfaces.
#include "nurbs/intf_surface_map.h"

#include "host/held.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"

#include <algorithm>

namespace {

// The host's conversion options: bits 0 and 1 set, then 2 and 2.
constexpr unsigned kConversionFlags = 0x3u;
constexpr int kConversionParameter = 2;

int surfaceDataId(ProSurfacedata* data)
{
    return queried(0, [&](int* out) { return ProSurfacedataGet(data, nullptr, nullptr, out); });
}

// A surface record's contours, each as its list of edge ids.
std::vector<std::vector<int>> contourEdgeIds(ProSurfacedata* data)
{
    std::vector<std::vector<int>> contours;
    ProContourdata* array = nullptr;
    if (!data || ProSurfacedataContourArrayGet(data, &array) != PRO_TK_NO_ERROR || !array) {
        return contours;
    }
    const int count = hostArraySize(array);
    for (int i = 0; i < count; ++i) {
        const int* ids = array[i].edgeIds;
        const int edges = hostArraySize(ids);
        contours.emplace_back(ids, ids + edges);
    }
    return contours;
}

// Every edge id of `inner` occurs among those of `outer` (always so for an
// `inner` without edge ids).
bool edgesWithin(const std::vector<int>& inner, const std::vector<int>& outer)
{
    return std::all_of(inner.begin(), inner.end(),
                       [&](int id) { return std::find(outer.begin(), outer.end(), id) != outer.end(); });
}

// Lists a record under its model surface's id, or as unmatched.
void assignById(ProSurfacedata* record, const SurfaceIdSet& surfaceIds, IntfSurfaceMap& surfaceMap,
                std::vector<ProSurfacedata*>& unmatched)
{
    const int id = surfaceDataId(record);
    if (surfaceIds.count(id) != 0) {
        surfaceMap[id].push_back(record);
    } else {
        unmatched.push_back(record);
    }
}

// The first model surface, in visit order, one of whose contours holds every
// edge id of some contour of the record; its id, or false when none does.
bool matchByContours(ProSurfacedata* record, const std::vector<ProSurface>& surfaces, int& matchedId)
{
    const std::vector<std::vector<int>> outer = contourEdgeIds(record);
    for (ProSurface surface : surfaces) {
        // Released whether it matches or not, however the search ends.
        Held<ProGeomitemdata*, freeByAddress<ProGeomitemdata*, ProGeomitemdataFree>> heldGeometry;
        // A failed read gives no geometry (nothing matches); whatever the
        // host handed out is given back all the same.
        (void)ProSurfaceDataGet(surface, heldGeometry.out());
        ProGeomitemdata* const geometry = heldGeometry.get();
        bool matches = false;
        if (geometry) {
            const std::vector<std::vector<int>> inner = contourEdgeIds(geometry->surfaceData);
            for (const std::vector<int>& a : outer) {
                for (const std::vector<int>& b : inner) {
                    if (edgesWithin(a, b)) {
                        matches = true;
                        break;
                    }
                }
                if (matches) {
                    break;
                }
            }
            if (matches) {
                matchedId = queried(matchedId, [&](int* out) { return ProSurfaceIdGet(surface, out); });
            }
        }
        if (matches) {
            return true;
        }
    }
    return false;
}

// Calls `use` with each record of one kind in the interface data and its
// index; a record the host does not give is passed over. `expect` hears the
// host's count first, so a table can be sized once.
template <typename Record, typename Expect, typename Use>
void forEachIntfRecord(ProIntfData* data, ProError (*count)(ProIntfData*, int*),
                       ProError (*get)(ProIntfData*, int, Record**), Expect expect, Use use)
{
    const int total = queried(0, [&](int* out) { return count(data, out); });
    expect(static_cast<std::size_t>(std::max(total, 0)));
    for (int i = 0; i < total; ++i) {
        Record* record = nullptr;
        if (get(data, i, &record) == PRO_TK_NO_ERROR && record) {
            use(record, i);
        }
    }
}

}  // namespace

void buildIntfSurfaceMap(ProMdl part, const SurfaceIdSet& surfaceIds, const std::vector<ProSurface>& surfaces,
                         ProIntfData*& interfaceData, IntfEdgeIndex& edgeIndex, IntfSurfaceMap& surfaceMap,
                         std::vector<ProSurfacedata*>& unmatched, IntfQuiltRecords& quilts)
{
    ProIntfData* data = queried<ProIntfData*>(nullptr, [](ProIntfData** out) { return ProIntfDataAlloc(out); });
    interfaceData = data;
    ProIntfDataOptions options = {kConversionFlags, kConversionParameter, kConversionParameter};
    if (!data || ProPartToProIntfData(part, &options, data) != PRO_TK_NO_ERROR) {
        return;
    }

    const auto expectEdges = [&](std::size_t total) { edgeIndex.reserve(total); };
    forEachIntfRecord(data, ProIntfDataEdgeCount, ProIntfDataEdgeGet, expectEdges, [&](ProEdgedata* edge, int i) {
        const Held<ProEdgedata*, ProEdgedataMemoryFree> heldEdge(edge);
        int id = 0;
        if (ProEdgedataGet(edge, &id, nullptr, nullptr, nullptr) == PRO_TK_NO_ERROR) {
            edgeIndex[id] = i;  // the later edge wins
        }
    });

    const auto expectSurfaces = [&](std::size_t total) { surfaceMap.reserve(total); };
    forEachIntfRecord(data, ProIntfDataSurfaceCount, ProIntfDataSurfaceGet, expectSurfaces,
                      [&](ProSurfacedata* record, int) { assignById(record, surfaceIds, surfaceMap, unmatched); });

    // Quilt records stay with the caller until the interface data goes: the
    // tables point into the surface records they list.
    const auto anyQuilts = [](std::size_t) {};
    forEachIntfRecord(data, ProIntfDataQuiltCount, ProIntfDataQuiltGet, anyQuilts, [&](ProQuiltdata* quilt, int) {
        quilts.push_back(quilt);
        const int count = hostArraySize(quilt->surfaces);
        for (int k = 0; k < count; ++k) {
            if (quilt->surfaces[k]) {
                assignById(quilt->surfaces[k], surfaceIds, surfaceMap, unmatched);
            }
        }
    });

    for (ProSurfacedata* record : unmatched) {
        int id = 0;
        if (matchByContours(record, surfaces, id)) {
            surfaceMap[id].push_back(record);
        }
    }
}

void releaseIntfData(ProIntfData*& interfaceData, IntfQuiltRecords& quilts) noexcept
{
    // A release the host refuses leaves nothing the plug-in could undo.
    for (ProQuiltdata* quilt : quilts) {
        releaseGuarded<ProQuiltdataMemoryFree>(quilt);
    }
    quilts.clear();
    if (interfaceData) {
        releaseGuarded<ProIntfDataFree>(interfaceData);
        interfaceData = nullptr;
    }
}
