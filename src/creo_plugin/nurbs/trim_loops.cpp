/*
 * Builds the trim loops of one surface from its contours. collectContourTrim visits a contour's
 * edges through collectContourEdge, which picks each edge's uv B-spline curve from the interface
 * data and stores it in the shared ContourVisitData. The collected curves are then chained end to
 * start by chainContourEdges, with straight bridge segments between separate chains.
 * orientTrimLoop turns them to match the contour traversal, and appendTrimLoop flattens them into
 * the plug-in's TrimBuffers, which writeTrimData finally hands to the scene writer as eight
 * arrays. Curve records are host allocations; each list, holder and scope guard here releases what
 * it still owns, so an early return or a thrown error leaves none behind.
 */
#include "nurbs/trim_loops.h"

#include "core/creo_plugin.h"
#include "host/held.h"
#include "core/request_guard.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"
#include "core/trim_buffers.h"

#include "tnxScene_api.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Ends closer than this in both u and v count as one point; for example, ends 1e-11 apart in u and
// equal in v meet, while ends 1e-9 apart do not.
constexpr double kMeetTolerance = 1e-10;
// Starting values for a curve's knot range, chosen so that the first knot replaces both; a curve
// with no knots keeps them as they are.
constexpr double kLargest = std::numeric_limits<double>::max();

void releaseCurve(ProCurvedata* curve)
{
    if (curve) {
        releaseGuarded<ProCurvedataMemoryFree>(curve);  // a refused release leaves nothing to undo
    }
}

void releaseCurves(CurveList& curves)
{
    for (ProCurvedata* curve : curves) {
        releaseCurve(curve);
    }
    // Clearing after the releases keeps the list from pointing at records already returned to the
    // host.
    curves.clear();
}

// Releases what a list still holds when the scope ends, however it ends.
class HeldCurves {
public:
    explicit HeldCurves(CurveList& curves) : curves_(curves) {}
    ~HeldCurves() { releaseCurves(curves_); }
    HeldCurves(const HeldCurves&) = delete;
    HeldCurves& operator=(const HeldCurves&) = delete;

private:
    CurveList& curves_;
};

// A curve read with ProBsplinedataGet; the host's copies go back when it goes.
// Readable only when the counts fit the arrays the host gave.
struct BsplineRead {
    int degree = 0;
    HostArray<double> knots;
    HostArray<double> weights;
    HostArray<Pro3dPnt> points;
    int knotCount = 0;
    int pointCount = 0;

    // Fills the fields from the host; on false the fields are not to be used.
    bool read(ProCurvedata* curve)
    {
        if (!curve || ProBsplinedataGet(curve, &degree, knots.out(), weights.out(), points.out(), &knotCount,
                                        &pointCount) != PRO_TK_NO_ERROR) {
            return false;
        }
        // A zero count is accepted even when the host gave no array. Weights are optional, and
        // when present they must cover every control point.
        return degree >= 0 && knotCount >= 0 && pointCount >= 0 && (knotCount == 0 || knots.size() >= knotCount) &&
               (pointCount == 0 || points.size() >= pointCount) &&
               (!weights.data() || pointCount == 0 || weights.size() >= pointCount);
    }
};

struct Uv {
    double u = 0.0;
    double v = 0.0;
};

bool meet(const Uv& a, const Uv& b)
{
    return std::fabs(a.u - b.u) < kMeetTolerance && std::fabs(a.v - b.v) < kMeetTolerance;
}

// The (u, v) of a curve's first and last control points.
struct CurveEnds {
    bool known = false;
    Uv start;
    Uv end;
};

// Only the first two coordinates are taken as (u, v). The ends stay unknown when the curve cannot
// be read or has no control point, and such a curve then joins no other.
CurveEnds readEnds(ProCurvedata* curve)
{
    CurveEnds ends;
    BsplineRead read;
    if (read.read(curve) && read.pointCount > 0) {
        const Pro3dPnt* p = read.points.data();
        ends.known = true;
        ends.start = {p[0][0], p[0][1]};
        ends.end = {p[read.pointCount - 1][0], p[read.pointCount - 1][1]};
    }
    return ends;
}

// A curve record that goes back to the host when the scope ends, unless it
// was released to a new owner.
typedef Held<ProCurvedata*, ProCurvedataMemoryFree> HeldCurve;

// A new host array of `count` elements of type T, or null.
template <typename T>
T* newCurveArray(int count)
{
    ProArray array = nullptr;
    // Allocates count elements of sizeof(T) each; a failure yields null, so callers test a single
    // pointer.
    if (ProArrayAlloc(count, static_cast<int>(sizeof(T)), 1, &array) != PRO_TK_NO_ERROR) {
        return nullptr;
    }
    return static_cast<T*>(array);
}

// ProBsplinedataInit on the record with arrays of our own; the record takes
// them over on success, otherwise they stay with their holders.
bool initCurve(ProCurvedata* curve, int degree, HostArray<double>& knots, HostArray<double>& weights,
               HostArray<Pro3dPnt>& points, int knotCount, int pointCount)
{
    // On success the record points at the arrays, so the holders are released to keep them from
    // freeing what the record now owns; on failure the holders still free the arrays.
    if (ProBsplinedataInit(degree, knots.data(), weights.data(), points.data(), knotCount, pointCount, curve) !=
        PRO_TK_NO_ERROR) {
        return false;
    }
    knots.release();
    weights.release();
    points.release();
    return true;
}

// A new curve record, or null.
ProCurvedata* newCurve()
{
    ProCurvedata* curve = nullptr;
    return ProCurvedataAlloc(&curve) == PRO_TK_NO_ERROR ? curve : nullptr;
}

// A degree-1 segment from `from` to `to` (all three coordinates), or null.
ProCurvedata* bridgeSegment(const double (&from)[3], const double (&to)[3])
{
    // Each holder frees its allocation on the early return below, so a partial failure leaks
    // nothing.
    HeldCurve segment(newCurve());
    HostArray<double> knotArray(newCurveArray<double>(4));
    HostArray<Pro3dPnt> pointArray(newCurveArray<Pro3dPnt>(2));
    HostArray<double> noWeights;
    if (!segment.get() || !knotArray.get() || !pointArray.get()) {
        return nullptr;
    }
    double* knots = knotArray.data();
    Pro3dPnt* points = pointArray.data();
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots; 0, 0, 1, 1 makes the segment run
    // from `from` at parameter 0 to `to` at parameter 1.
    knots[0] = 0.0;
    knots[1] = 0.0;
    knots[2] = 1.0;
    knots[3] = 1.0;
    for (int c = 0; c < 3; ++c) {
        points[0][c] = from[c];
        points[1][c] = to[c];
    }
    return initCurve(segment.get(), 1, knotArray, noWeights, pointArray, 4, 2) ? segment.release() : nullptr;
}

// A chain's first or last control point, all three coordinates.
bool chainPoint(ProCurvedata* curve, bool last, double (&point)[3])
{
    BsplineRead read;
    if (!read.read(curve) || read.pointCount < 1) {
        return false;
    }
    const Pro3dPnt& p = read.points.data()[last ? read.pointCount - 1 : 0];
    for (int c = 0; c < 3; ++c) {
        point[c] = p[c];
    }
    return true;
}

// A new record holding the reversed copy of `curve`, or null.
ProCurvedata* reversedCopy(ProCurvedata* curve)
{
    HeldCurve reversed(newCurve());
    // When the reversal fails, the holder returns the new record to the host and null comes back.
    return reversed.get() && reverseBsplineCurve(curve, reversed.get()) ? reversed.release() : nullptr;
}

bool hasCurve(ProCurvedata* curve)
{
    int type = PRO_CURVE_TYPE_NONE;
    // A record whose type is still PRO_CURVE_TYPE_NONE holds no curve for that side.
    return curve && ProCurvedataTypeGet(curve, &type) == PRO_TK_NO_ERROR && type != PRO_CURVE_TYPE_NONE;
}

// The side of the interface edge whose uv curve belongs to this surface's
// loop: the side on this surface, else a side on no exported surface; -1 when
// neither has a curve.
int chooseSide(const int (&surfaceIds)[2], ProCurvedata* const (&curves)[2], int surfaceId,
               const SurfaceIdSet& exported)
{
    // Example: sides on surfaces {7, 9} with this surface 9 give side 1 if its curve is present.
    // Otherwise side 0 is tried when surface 7 is not exported, and then side 1 when 9 is not.
    int side = surfaceIds[0] == surfaceId ? 0 : (surfaceIds[1] == surfaceId ? 1 : -1);
    if (side >= 0 && hasCurve(curves[side])) {
        return side;
    }
    side = exported.count(surfaceIds[0]) == 0 ? 0 : (exported.count(surfaceIds[1]) == 0 ? 1 : -1);
    return side >= 0 && hasCurve(curves[side]) ? side : -1;
}

// An edge's two side curves, released in the order they were held when the
// scope ends, but for one handed on to the loop.
struct SideCurves {
    ProCurvedata* held[2] = {nullptr, nullptr};
    int count = 0;

    SideCurves() = default;
    ~SideCurves()
    {
        // Only the first `count` slots were filled by hold, so the rest are never touched.
        for (int k = 0; k < count; ++k) {
            releaseCurve(held[k]);
        }
    }
    SideCurves(const SideCurves&) = delete;
    SideCurves& operator=(const SideCurves&) = delete;

    // At most two curves are held, one per side of the edge.
    void hold(ProCurvedata* curve) { held[count++] = curve; }
    void handOn(ProCurvedata* curve)
    {
        for (int k = 0; k < count; ++k) {
            if (held[k] == curve) {
                held[k] = nullptr;  // releaseCurve passes over null
            }
        }
    }
};

// The edge's curve for the loop, oriented as the loop runs, or null.
ProCurvedata* edgeLoopCurve(ProEdge edge, ContourVisitData& visit)
{
    int edgeId = 0;
    if (ProEdgeIdGet(edge, &edgeId) != PRO_TK_NO_ERROR) {
        return nullptr;
    }
    // Edges absent from the interface edge index contribute nothing to the loop.
    const auto indexed = visit.edgeIndex.find(edgeId);
    if (indexed == visit.edgeIndex.end()) {
        return nullptr;
    }
    ProEdgedata* edgeData = nullptr;
    if (ProIntfDataEdgeGet(visit.interfaceData, indexed->second, &edgeData) != PRO_TK_NO_ERROR || !edgeData) {
        return nullptr;
    }
    // The edge record goes back however the visit ends.
    const Held<ProEdgedata*, ProEdgedataMemoryFree> heldEdge(edgeData);

    ProCurvedata* curves[2] = {nullptr, nullptr};
    SideCurves held;
    ProCurvedata* chosen = nullptr;
    // Both records are held before ProEdgedataGet fills them, so each is released on every exit;
    // count reaches 2 only when both allocations succeeded.
    if (ProCurvedataAlloc(&curves[0]) == PRO_TK_NO_ERROR && curves[0]) {
        held.hold(curves[0]);
    }
    if (ProCurvedataAlloc(&curves[1]) == PRO_TK_NO_ERROR && curves[1]) {
        held.hold(curves[1]);
    }
    int surfaceIds[2] = {0, 0};
    int directions[2] = {0, 0};
    if (held.count == 2 && ProEdgedataGet(edgeData, nullptr, surfaceIds, directions, curves) == PRO_TK_NO_ERROR) {
        // This surface's id decides which side of the edge belongs to its loop.
        const int surfaceId = queried(0, [&](int* out) { return ProSurfaceIdGet(visit.surface, out); });
        const int side = chooseSide(surfaceIds, curves, surfaceId, visit.surfaceIds);
        int type = PRO_CURVE_TYPE_NONE;
        BsplineRead readable;
        // Only a readable B-spline is kept, so every later step can read the list's curves back.
        if (side >= 0 && ProCurvedataTypeGet(curves[side], &type) == PRO_TK_NO_ERROR &&
            type == PRO_CURVE_TYPE_BSPLINE && readable.read(curves[side])) {
            // A direction flag of 1 takes a reversed copy; both originals are then released when
            // held goes.
            if (directions[side] == 1) {
                chosen = reversedCopy(curves[side]);  // null when it cannot be reversed
            } else {
                chosen = curves[side];
                // The chosen original leaves the holder, which then releases only the other side.
                held.handOn(chosen);
            }
        }
    }
    return chosen;
}

}  // namespace

ContourVisitData::ContourVisitData(ProMdl model_, ProSurface surface_, ProIntfData* interfaceData_,
                                   const IntfEdgeIndex& edgeIndex_, const SurfaceIdSet& surfaceIds_)
    : model(model_), surface(surface_), interfaceData(interfaceData_), edgeIndex(edgeIndex_), surfaceIds(surfaceIds_)
{}

// Curves left over from an interrupted contour visit go back to the host here.
ContourVisitData::~ContourVisitData() { releaseCurves(curves); }

ProError collectContourEdge(ProEdge edge, ProError, ProAppData data)
{
    return guardRequestCallback("the contour edge visit", [&] {
        ContourVisitData& visit = *static_cast<ContourVisitData*>(data);
        ProCurvedata* curve = edgeLoopCurve(edge, visit);
        if (curve) {
            try {
                // If the list cannot grow, the curve is returned to the host before the error goes
                // on to the guard.
                visit.curves.push_back(curve);
            } catch (...) {
                releaseCurve(curve);
                throw;
            }
        }
    });
}

ProError collectContourTrim(ProContour contour, ProError, ProAppData data)
{
    return guardRequestCallback("the contour visit", [&] {
        CreoPlugin& plugin = currentPlugin();
        ContourVisitData& visit = *static_cast<ContourVisitData*>(data);
        // Clears anything a previous contour left, so only this contour's edges are chained.
        releaseCurves(visit.curves);
        // The traversal is read before the edges are visited. A value other than 1 or -1 leaves
        // the loop unturned and gives it a trim_inside of 1.
        const int traversal = queried(0, [&](int* out) { return ProContourTraversalGet(contour, out); });
        // A visit the host ends early chains the edges collected so far.
        (void)ProContourEdgeVisit(visit.surface, contour, collectContourEdge, nullptr, data);
        // The request's state is checked after the edge visit, before any loop is built from its
        // curves.
        stopIfRequestFailed(plugin);
        CurveList loop = chainContourEdges(visit.curves);
        // Releases the loop if orienting or appending throws; otherwise appendTrimLoop empties it,
        // so nothing is released twice.
        HeldCurves release(loop);
        if (orientTrimLoop(loop, traversal)) {
            appendTrimLoop(plugin.trimBuffers, loop, traversal);
        }
    });
}

CurveList chainContourEdges(CurveList& curves)
{
    std::vector<CurveList> chains;
    try {
        // Each run takes at least the first remaining curve, so this loop always ends.
        while (!curves.empty()) {
            // The empty chain is added before chainEdgeRun moves curves out of `curves`. A throw
            // from growing the vector therefore happens while the curves still sit in `curves`,
            // and the assigned chain always lands where the catch below can release it.
            chains.push_back(CurveList());
            chains.back() = chainEdgeRun(curves);
        }
        if (chains.size() >= 2) {
            bridgeEdgeChains(chains);
        }
        CurveList loop;
        for (const CurveList& chain : chains) {
            loop.insert(loop.end(), chain.begin(), chain.end());
        }
        return loop;
    } catch (...) {
        for (CurveList& chain : chains) {
            releaseCurves(chain);
        }
        throw;
    }
}

CurveList chainEdgeRun(CurveList& curves)
{
    // Each curve's ends, read once in list order, then sorted by curve for
    // the look-ups.
    std::vector<std::pair<ProCurvedata*, CurveEnds>> ends;
    ends.reserve(curves.size());
    for (ProCurvedata* curve : curves) {
        ends.emplace_back(curve, readEnds(curve));
    }
    // Sorting by pointer with std::less gives a total order for lower_bound. Every curve looked up
    // comes from this list, so the search always finds its entry.
    std::stable_sort(ends.begin(), ends.end(),
                     [](const std::pair<ProCurvedata*, CurveEnds>& a, const std::pair<ProCurvedata*, CurveEnds>& b) {
                         return std::less<ProCurvedata*>()(a.first, b.first);
                     });
    auto endsOf = [&](ProCurvedata* curve) -> const CurveEnds& {
        const auto found = std::lower_bound(ends.begin(), ends.end(), curve,
                                            [](const std::pair<ProCurvedata*, CurveEnds>& a, ProCurvedata* b) {
                                                return std::less<ProCurvedata*>()(a.first, b);
                                            });
        return found->second;
    };
    // A curve whose ends cannot be read meets nothing.
    auto endMeetsStart = [&](ProCurvedata* first, ProCurvedata* second) {
        const CurveEnds& a = endsOf(first);
        const CurveEnds& b = endsOf(second);
        return a.known && b.known && meet(a.end, b.start);
    };

    CurveList chain;
    CurveList setAside;
    bool stalled = false;
    // Each pass tries every remaining curve against the whole chain. A curve that follows some
    // curve's end is inserted after it, and one that precedes some curve's start is inserted
    // before it. A curve that fits neither waits for the next pass, since later insertions may
    // give it a neighbour.
    while (!curves.empty()) {
        const std::size_t before = chain.size();
        CurveList staying;
        for (ProCurvedata* c : curves) {
            bool inserted = false;
            if (chain.empty()) {
                chain.push_back(c);
                inserted = true;
            } else {
                for (std::size_t k = 0; k < chain.size(); ++k) {
                    if (endMeetsStart(chain[k], c)) {
                        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(k) + 1, c);
                        inserted = true;
                        break;
                    }
                    if (endMeetsStart(c, chain[k])) {
                        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(k), c);
                        inserted = true;
                        break;
                    }
                }
            }
            // A pass after one that added nothing sees the same chain, so its leftovers go to
            // setAside and staying comes back empty, which ends the loop.
            if (!inserted) {
                (stalled ? setAside : staying).push_back(c);
            }
        }
        curves.swap(staying);
        stalled = chain.size() == before;
    }
    // The curves of other chains go back to the caller for the next run.
    curves.swap(setAside);
    return chain;
}

void bridgeEdgeChains(std::vector<CurveList>& chains)
{
    const std::size_t n = chains.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last chain to the first; with two chains, chain 0's end bridges to
        // chain 1's start and chain 1's end bridges back to chain 0's start.
        const CurveList& next = chains[(i + 1) % n];
        double from[3] = {0.0, 0.0, 0.0};
        double to[3] = {0.0, 0.0, 0.0};
        if (chains[i].empty() || next.empty() || !chainPoint(chains[i].back(), true, from) ||
            !chainPoint(next.front(), false, to)) {
            continue;
        }
        ProCurvedata* segment = bridgeSegment(from, to);
        if (segment) {
            try {
                chains[i].push_back(segment);
            } catch (...) {
                releaseCurve(segment);
                throw;
            }
        }
    }
}

bool orientTrimLoop(CurveList& loop, int traversal)
{
    std::vector<Uv> polygon;
    for (ProCurvedata* curve : loop) {
        BsplineRead read;
        if (!read.read(curve) || read.pointCount < 2) {
            continue;
        }
        // Each curve's last control point is left out, as it coincides with the next curve's first
        // when the chain meets; exact repeats are skipped as well.
        for (int k = 0; k + 1 < read.pointCount; ++k) {
            const Uv point = {read.points.data()[k][0], read.points.data()[k][1]};
            if (polygon.empty() || polygon.back().u != point.u || polygon.back().v != point.v) {
                polygon.push_back(point);
            }
        }
    }
    if (polygon.empty()) {
        return false;
    }

    // The point with the least u, then the least v, lies on the convex hull, so the turn there has
    // the sign of the whole loop's winding.
    std::size_t lowest = 0;
    for (std::size_t k = 1; k < polygon.size(); ++k) {
        const Uv& p = polygon[k];
        const Uv& best = polygon[lowest];
        if (p.u < best.u || (p.u == best.u && p.v < best.v)) {
            lowest = k;
        }
    }
    const std::size_t count = polygon.size();
    const Uv& prev = polygon[(lowest + count - 1) % count];
    const Uv& cur = polygon[lowest];
    const Uv& next = polygon[(lowest + 1) % count];
    // Cross product of (cur - prev) and (next - prev). Example: prev (1, 0), cur (0, 0), next (0,
    // 1) gives (-1)(1) - (0)(-1) = -1, clockwise. A zero result, as with a single point or
    // collinear points, counts as counter-clockwise.
    const double cross = (next.v - prev.v) * (cur.u - prev.u) - (cur.v - prev.v) * (next.u - prev.u);
    const bool clockwise = cross < 0.0;
    // Traversal 1 wants counter-clockwise and -1 wants clockwise; any other traversal never
    // reverses.
    if (!((traversal == 1 && clockwise) || (traversal == -1 && !clockwise))) {
        return true;
    }

    CurveList reversed;
    HeldCurves holdReversed(reversed);
    reversed.reserve(loop.size());
    // Each original is released as soon as its copy exists; after the swap, holdReversed finds
    // only nulls and releases nothing.
    for (ProCurvedata*& curve : loop) {
        ProCurvedata* copy = reversedCopy(curve);
        releaseCurve(curve);
        curve = nullptr;
        if (copy) {
            reversed.push_back(copy);  // reserved: cannot throw
        }
    }
    // Reversing each curve and then the order of the list makes the loop run the other way while
    // consecutive curves still meet end to start.
    std::reverse(reversed.begin(), reversed.end());
    loop.swap(reversed);
    return true;
}

bool reverseBsplineCurve(ProCurvedata* source, ProCurvedata* destination)
{
    BsplineRead read;
    if (!destination || !read.read(source)) {
        return false;
    }
    const int n = read.knotCount;
    const int m = read.pointCount;
    HostArray<double> knotArray(newCurveArray<double>(n));
    // Weights are copied only when the source has them; a null weights holder stands for none.
    HostArray<double> weightArray(read.weights.data() ? newCurveArray<double>(m) : nullptr);
    HostArray<Pro3dPnt> pointArray(newCurveArray<Pro3dPnt>(m));
    if (!knotArray.get() || !pointArray.get() || (read.weights.data() && !weightArray.get())) {
        return false;
    }
    double* knots = knotArray.data();
    double* weights = weightArray.data();
    Pro3dPnt* points = pointArray.data();
    const double* k = read.knots.data();
    if (n > 0) {
        knots[0] = k[0];
    }
    // Knot spacings are taken from the back. For example, k = 0, 0, 1, 3, 3 has spacings 0, 1, 2,
    // 0, which reversed are 0, 2, 1, 0, giving 0, 0, 2, 3, 3 over the same [0, 3].
    for (int i = 1; i < n; ++i) {
        knots[i] = knots[i - 1] + (k[n - i] - k[n - i - 1]);
    }
    for (int i = 0; i < m; ++i) {
        if (weights) {
            weights[i] = read.weights.data()[m - 1 - i];
        }
        for (int c = 0; c < 3; ++c) {
            points[i][c] = read.points.data()[m - 1 - i][c];
        }
    }
    // The degree is unchanged; the record takes the three arrays over only on success.
    return initCurve(destination, read.degree, knotArray, weightArray, pointArray, n, m);
}

void appendTrimLoop(TrimBuffers& buffers, CurveList& loop, int traversal)
{
    HeldCurves release(loop);
    // The loop's edge count starts at 0 and grows once per appended curve, so it matches the
    // per-curve entries even when some curves are skipped.
    buffers.trim_nedges.push_back(0);
    buffers.trim_inside.push_back(traversal == -1 ? 0 : 1);
    for (ProCurvedata*& curve : loop) {
        BsplineRead read;
        // The read holds the host's copies, which stay valid after the record is released, so the
        // record goes back first.
        const bool readable = read.read(curve);
        releaseCurve(curve);
        curve = nullptr;
        if (!readable) {
            continue;  // nothing of it is appended
        }
        double smallest = kLargest;
        double largest = -kLargest;
        const double* knots = read.knots.data();
        for (int i = 0; i < read.knotCount; ++i) {
            buffers.edge_knot.push_back(knots[i]);
            smallest = knots[i] < smallest ? knots[i] : smallest;
            largest = knots[i] > largest ? knots[i] : largest;
        }
        // Order is degree + 1; for example, a bridge segment has order 2.
        buffers.edge_order.push_back(read.degree + 1);
        buffers.edge_nknots.push_back(read.knotCount);
        buffers.trim_nedges.back() += 1;
        buffers.edge_min.push_back(smallest);
        buffers.edge_max.push_back(largest);
        const double* weights = read.weights.data();
        for (int i = 0; i < read.pointCount; ++i) {
            // Only u and v are kept from each control point; the third value is the weight, or 1.0
            // when the curve has no weights.
            buffers.edge_uvw.push_back(read.points.data()[i][0]);
            buffers.edge_uvw.push_back(read.points.data()[i][1]);
            buffers.edge_uvw.push_back(weights ? weights[i] : 1.0);
        }
    }
    loop.clear();
}

void writeTrimData(CreoPlugin& plugin)
{
    const TrimBuffers& trims = plugin.trimBuffers;
    tnxScene_api* scene = plugin.sceneWriter();
    // Without a scene writer, or with any of these four arrays empty, no trim array is written at
    // all.
    if (!scene || trims.trim_nedges.empty() || trims.trim_inside.empty() || trims.edge_order.empty() ||
        trims.edge_nknots.empty()) {
        return;
    }
    // Counts go to the scene as int32_t, so longer arrays would not fit.
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());
    if (trims.edge_knot.size() > limit || trims.edge_uvw.size() > limit || trims.edge_order.size() > limit ||
        trims.trim_nedges.size() > limit) {
        return;
    }
    // Both helpers pass the vector's own storage with its length, marked as an array of int or of
    // double.
    auto ints = [&](const char* name, const std::vector<int32_t>& values) {
        const ArrayValue array = {values.data(), static_cast<int32_t>(values.size())};
        scene->setParameter(name, ValueKinds::kInt | ValueKinds::kArrayBit, &array);
    };
    auto doubles = [&](const char* name, const std::vector<double>& values) {
        const ArrayValue array = {values.data(), static_cast<int32_t>(values.size())};
        scene->setParameter(name, ValueKinds::kDouble | ValueKinds::kArrayBit, &array);
    };
    ints("trim_nedges", trims.trim_nedges);
    ints("trim_inside", trims.trim_inside);
    ints("edge_order", trims.edge_order);
    ints("edge_nknots", trims.edge_nknots);
    doubles("edge_min", trims.edge_min);
    doubles("edge_max", trims.edge_max);
    doubles("edge_knot", trims.edge_knot);
    doubles("edge_uvw", trims.edge_uvw);
}
