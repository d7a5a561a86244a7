// The simulated host's boundary representation of a model, derived from the
// exact surfaces it tessellates (interface_records.h describes it), and the
// B-spline forms of its surfaces and curves.
#include <algorithm>
#include <array>
#include <cmath>

#include "interface_records.h"

namespace sim {

namespace {

// Sides meet where their points lie this close (model units).
constexpr double kMeetTolerance = 1e-6;
// Samples lie at fractions 0, 1/4, 1/2, 3/4 and 1 of a curve's range; index kSamples / 2 is the
// middle, which is used to sort uses into cells.
constexpr int kSamples = 5;
// The cells uses are sorted into by their middle point: larger than the tolerance.
constexpr double kCellSize = 1e-3;

double distance(const Point3& a, const Point3& b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

// Maps a fraction of the curve's parameter range to a point in space: uv curve first, then the
// surface. Example: a uvLine with knots 0 0 1 1 at fraction 0.25 is evaluated at t = 0.25, a
// quarter of the way along in (u, v).
Point3 at(const SurfaceShape& shape, const UvCurve& curve, double fraction)
{
    double low = 0.0, high = 0.0;
    curveRange(curve, low, high);
    const Point3 uv = evaluateCurve(curve, low + (high - low) * fraction);
    return evaluateSurface(shape, uv[0], uv[1]).point;
}

// One side or hole of a surface, with its points in space at five places.
struct Use {
    HostSurface* surface = nullptr;
    TopoContour* contour = nullptr;
    UvCurve curve;
    std::array<Point3, kSamples> samples{};
    // True when no sample lies farther than the tolerance from the first one: a side of zero
    // length, which never joins another.
    bool degenerate = false;
    // Null until the use is paired or given an edge of its own.
    TopoEdge* edge = nullptr;
};

// All five samples must match within tolerance, with b's samples read in mirrored order when
// reversed. Points between the samples are not compared.
bool coincide(const Use& a, const Use& b, bool reversed)
{
    for (int k = 0; k < kSamples; ++k) {
        const Point3& other = b.samples[static_cast<std::size_t>(reversed ? kSamples - 1 - k : k)];
        if (distance(a.samples[static_cast<std::size_t>(k)], other) > kMeetTolerance)
            return false;
    }
    return true;
}

// The id is the edge's position in area.edges, so ids count 1, 2, 3 in creation order. Side 1
// starts with curve type none, so an edge that is never paired reports no curve there. The address
// is registered as a valid ProEdge handle.
TopoEdge* newEdge(InterfaceArea& area)
{
    area.edges.push_back(std::make_unique<TopoEdge>());
    TopoEdge* edge = area.edges.back().get();
    edge->id = static_cast<int>(area.edges.size());
    edge->sides[1].curve.type = PRO_CURVE_TYPE_NONE;
    area.edgeHandles.insert(edge);
    return edge;
}

// A reversed use stores its curve turned around, so the curve runs in side 0's direction, and
// marks this with direction 1.
void setSide(EdgeSide& side, const Use& use, bool reversed)
{
    side.surfaceId = use.surface->id;
    side.direction = reversed ? 1 : 0;
    side.curve = reversed ? reversedCurve(use.curve) : use.curve;
}

}  // namespace

// Degree 1 with clamped knots interpolates linearly between the two control points over parameters
// 0 to 1.
UvCurve uvLine(double u0, double v0, double u1, double v1)
{
    UvCurve line;
    line.degree = 1;
    line.knots = {0.0, 0.0, 1.0, 1.0};
    line.points = {Point3{{u0, v0, 0.0}}, Point3{{u1, v1, 0.0}}};
    return line;
}

// Nine control points give four quadratic arcs, each knot pair ending a quarter turn. The curve
// starts at (u + radius, v), and clockwise mirrors the v offsets, so the next quarter point is (u,
// v − radius).
UvCurve uvCircle(double u, double v, double radius, bool clockwise)
{
    // The control polygon is the square around the circle; its corners weigh cos 45 degrees.
    static const double directions[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                            {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    const double corner = std::sqrt(0.5);
    UvCurve circle;
    circle.degree = 2;
    circle.knots = {0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0};
    for (int k = 0; k < 9; ++k) {
        const double du = directions[k][0], dv = clockwise ? -directions[k][1] : directions[k][1];
        circle.points.push_back(Point3{{u + radius * du, v + radius * dv, 0.0}});
        circle.weights.push_back(k % 2 == 1 ? corner : 1.0);
    }
    return circle;
}

// Knots are rebuilt from the original spacings in reverse, starting from the original first knot,
// so the range stays the same. Example: 0 0 1 3 3 has spacings 0, 1, 2, 0, which reverse to 0, 2,
// 1, 0 and give 0 0 2 3 3.
UvCurve reversedCurve(const UvCurve& curve)
{
    UvCurve reversed = curve;
    const std::size_t n = curve.knots.size();
    for (std::size_t i = 1; i < n; ++i)
        reversed.knots[i] = reversed.knots[i - 1] + (curve.knots[n - i] - curve.knots[n - i - 1]);
    std::reverse(reversed.points.begin(), reversed.points.end());
    std::reverse(reversed.weights.begin(), reversed.weights.end());
    return reversed;
}

// Needs at least 2 × degree + 2 knots, otherwise it gives 0 to 0. Example: a line of degree 1 with
// knots 0 0 1 1 gives knots[1] = 0 to knots[2] = 1.
void curveRange(const UvCurve& curve, double& low, double& high)
{
    const int n = static_cast<int>(curve.knots.size());
    low = high = 0.0;
    if (curve.degree < 0 || n < 2 * curve.degree + 2)
        return;
    low = curve.knots[static_cast<std::size_t>(curve.degree)];
    high = curve.knots[static_cast<std::size_t>(n - curve.degree - 1)];
}

Point3 evaluateCurve(const UvCurve& curve, double t)
{
    const int p = curve.degree;
    const int count = static_cast<int>(curve.points.size());
    const bool rational = !curve.weights.empty();
    // Any mismatch between the knot, point and weight counts, or a type other than B-spline, gives
    // the origin instead of reading out of bounds.
    if (curve.type != PRO_CURVE_TYPE_BSPLINE || p < 0 || p > kMaxBsplineDegree || count < 1 ||
        static_cast<int>(curve.knots.size()) != count + p + 1 ||
        (rational && static_cast<int>(curve.weights.size()) != count))
        return Point3{};
    double low = 0.0, high = 0.0;
    curveRange(curve, low, high);
    // t is clamped to the range before the span search, so evaluating past either end returns the
    // end point.
    t = std::min(std::max(t, low), high);
    const int span = findSpan(count, p, t, curve.knots);
    double basis[kMaxBsplineDegree + 1];
    basisFunctions(span, t, p, curve.knots, basis, nullptr);
    Point3 sum{};
    double weight = 0.0;
    // Sums the degree + 1 control points of the span, each weighted by its basis value and, for a
    // rational curve, its weight. Dividing by the sum of those weights projects the result back;
    // for a non-rational curve that sum is 1.
    for (int k = 0; k <= p; ++k) {
        const std::size_t i = static_cast<std::size_t>(span - p + k);
        const double b = basis[k] * (rational ? curve.weights[i] : 1.0);
        for (std::size_t c = 0; c < 3; ++c)
            sum[c] += b * curve.points[i][c];
        weight += b;
    }
    // A zero weight sum would divide by zero; the origin is returned instead.
    if (weight == 0.0)
        return Point3{};
    for (double& c : sum)
        c /= weight;
    return sum;
}

BsplinePatchShape interfacePatch(const SurfaceShape& shape)
{
    const ParameterRange& r = shape.range;
    BsplinePatchShape patch;
    switch (shape.kind) {
    // Control points are listed u-major, v-minor: (uMin, vMin), (uMin, vMax), (uMax, vMin), (uMax,
    // vMax), each evaluated on the plane itself.
    case ShapeKind::Plane:
        patch.uDegree = patch.vDegree = 1;
        patch.uKnots = {r.uMin, r.uMin, r.uMax, r.uMax};
        patch.vKnots = {r.vMin, r.vMin, r.vMax, r.vMax};
        for (double u : {r.uMin, r.uMax})
            for (double v : {r.vMin, r.vMax})
                patch.controlPoints.push_back(evaluateSurface(shape, u, v).point);
        break;
    case ShapeKind::Cylinder: {
        const CylinderShape& c = shape.cylinder;
        const double pi = std::acos(-1.0);
        const double sweep = r.uMax - r.uMin;
        // The u sweep is split into the fewest arcs of at most a quarter turn. The −1e-9 keeps a
        // sweep of exactly π/2 plus rounding at one arc, and a zero sweep still gives one arc.
        // Example: a full turn of 2π gives 4 arcs with a step of π/2 and a middle weight of
        // cos(π/4).
        const int arcs = std::max(1, static_cast<int>(std::ceil(sweep / (pi / 2.0) - 1e-9)));
        const double step = sweep / arcs;
        const double middleWeight = std::cos(step / 2.0);
        // yAxis is axis × xAxis, the direction of angle π/2 in the circle's plane.
        const Point3 yAxis = {{c.axis[1] * c.xAxis[2] - c.axis[2] * c.xAxis[1],
                               c.axis[2] * c.xAxis[0] - c.axis[0] * c.xAxis[2],
                               c.axis[0] * c.xAxis[1] - c.axis[1] * c.xAxis[0]}};
        patch.uDegree = 2;
        patch.vDegree = 1;
        // Triple knots at both ends and a double knot at each arc boundary: 2 × arcs + 4 knots for
        // 2 × arcs + 1 control points per v line at degree 2.
        patch.uKnots = {r.uMin, r.uMin, r.uMin};
        for (int k = 1; k < arcs; ++k) {
            patch.uKnots.push_back(r.uMin + step * k);
            patch.uKnots.push_back(r.uMin + step * k);
        }
        patch.uKnots.insert(patch.uKnots.end(), {r.uMax, r.uMax, r.uMax});
        patch.vKnots = {r.vMin, r.vMin, r.vMax, r.vMax};
        // Along u: the arcs' ends on the circle, their middles out where the
        // end tangents cross, weighted cos(step / 2).
        for (int i = 0; i <= 2 * arcs; ++i) {
            // Even i lie on the circle at the arc ends; odd i lie at the arc middles, pushed out
            // to radius / cos(step / 2), where the end tangents cross. Each angle gives two
            // points, at vMin and vMax along the axis.
            const double angle = r.uMin + step * i / 2.0;
            const double reach = i % 2 == 1 ? c.radius / middleWeight : c.radius;
            for (double v : {r.vMin, r.vMax}) {
                Point3 p;
                for (std::size_t k = 0; k < 3; ++k)
                    p[k] = c.origin[k] + reach * (std::cos(angle) * c.xAxis[k] + std::sin(angle) * yAxis[k]) +
                           v * c.axis[k];
                patch.controlPoints.push_back(p);
                patch.weights.push_back(i % 2 == 1 ? middleWeight : 1.0);
            }
        }
        break;
    }
    case ShapeKind::BsplinePatch:
        // A patch surface is returned unchanged, including its knots and weights.
        patch = shape.patch;
        break;
    }
    return patch;
}

std::vector<HostSurface*> surfacesInVisitOrder(Model& model)
{
    std::vector<HostSurface*> surfaces;
    // findArea leaves a model without geometry untouched and yields no surfaces, whereas area<>
    // would create one.
    const GeometryArea* geometry = model.findArea<GeometryArea>();
    if (geometry == nullptr)
        return surfaces;
    for (const auto& s : geometry->surfaces)
        surfaces.push_back(s.get());
    for (const auto& q : geometry->quilts)
        for (const auto& s : q->surfaces)
            surfaces.push_back(s.get());
    return surfaces;
}

InterfaceArea& modelTopology(Model& model)
{
    // The flag is set before deriving, so the topology is derived exactly once per model; later
    // changes to the geometry or holes are not picked up.
    InterfaceArea& area = model.area<InterfaceArea>();
    if (area.derived)
        return area;
    area.derived = true;

    std::vector<Use> uses;
    for (HostSurface* surface : surfacesInVisitOrder(model)) {
        auto& contours = area.contours[surface->id];
        auto addContour = [&](int traversal) {
            contours.push_back(std::make_unique<TopoContour>());
            contours.back()->surfaceId = surface->id;
            contours.back()->traversal = traversal;
            area.contourHandles.insert(contours.back().get());
            return contours.back().get();
        };
        auto addUse = [&](TopoContour* contour, UvCurve curve) {
            Use use;
            use.surface = surface;
            use.contour = contour;
            use.curve = std::move(curve);
            double longest = 0.0;
            for (int k = 0; k < kSamples; ++k) {
                use.samples[static_cast<std::size_t>(k)] = at(surface->shape, use.curve, k / double(kSamples - 1));
                longest = std::max(longest, distance(use.samples[0], use.samples[static_cast<std::size_t>(k)]));
            }
            use.degenerate = longest <= kMeetTolerance;
            uses.push_back(std::move(use));
        };
        const ParameterRange& r = surface->shape.range;
        // Outer sides in order: along u at vMin, along v at uMax, back along u at vMax, back along
        // v at uMin, each starting where the last one ended.
        TopoContour* outer = addContour(1);
        addUse(outer, uvLine(r.uMin, r.vMin, r.uMax, r.vMin));
        addUse(outer, uvLine(r.uMax, r.vMin, r.uMax, r.vMax));
        addUse(outer, uvLine(r.uMax, r.vMax, r.uMin, r.vMax));
        addUse(outer, uvLine(r.uMin, r.vMax, r.uMin, r.vMin));
        // Each hole on this surface gets its own contour holding a single clockwise circle use.
        for (const SurfaceHole& hole : area.holes)
            if (hole.surfaceId == surface->id)
                addUse(addContour(-1), uvCircle(hole.u, hole.v, hole.radius, true));
    }

    // Coinciding sides share their middle point (either way round): they are
    // looked for among the uses whose middles lie in neighbouring cells.
    std::map<std::array<long long, 3>, std::vector<std::size_t>> byMiddle;
    // Cells far out (or of a coordinate that is not a number) share the
    // outermost cell: the conversion and the neighbours' +-1 never overflow,
    // and coincide() still decides among the candidates.
    auto cellOf = [](const Point3& p) {
        constexpr double kOutermost = 4611686018427387904.0;  // 2^62
        std::array<long long, 3> cell{};
        for (std::size_t c = 0; c < 3; ++c) {
            const double index = std::floor(p[c] / kCellSize);
            cell[c] = index != index ? 0 : static_cast<long long>(std::max(-kOutermost, std::min(kOutermost, index)));
        }
        return cell;
    };
    // Degenerate uses are never indexed, so no other use can pair with them.
    for (std::size_t i = 0; i < uses.size(); ++i)
        if (!uses[i].degenerate)
            byMiddle[cellOf(uses[i].samples[kSamples / 2])].push_back(i);

    // Each use ends up with exactly one edge. A use is paired with the first unpaired candidate
    // after it in index order, so each pair is found once, from its lower index.
    for (std::size_t i = 0; i < uses.size(); ++i) {
        Use& a = uses[i];
        if (a.edge != nullptr)
            continue;
        std::vector<std::size_t> candidates;
        if (!a.degenerate) {
            const std::array<long long, 3> cell = cellOf(a.samples[kSamples / 2]);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz) {
                        auto found = byMiddle.find({{cell[0] + dx, cell[1] + dy, cell[2] + dz}});
                        if (found == byMiddle.end())
                            continue;
                        for (std::size_t j : found->second)
                            if (j > i)
                                candidates.push_back(j);
                    }
            // Sorting makes the pairing follow the order of the uses, not the order in which the
            // neighbouring cells were visited.
            std::sort(candidates.begin(), candidates.end());
        }
        for (std::size_t j : candidates) {
            Use& b = uses[j];
            if (b.edge != nullptr)
                continue;
            // The same direction is tried first; reversed is tried only if that fails. Adjacent
            // sides of two surfaces usually run opposite ways.
            const bool forward = coincide(a, b, false);
            if (!forward && !coincide(a, b, true))
                continue;
            a.edge = newEdge(area);
            setSide(a.edge->sides[0], a, false);
            setSide(a.edge->sides[1], b, !forward);
            // When both uses belong to one surface, one shared edge would hold only one of its
            // curves on side 0, so each use gets its own edge, and its partner's curve on side 1.
            if (a.surface == b.surface) {
                // A seam: each use its own edge, its own curve on side 0.
                b.edge = newEdge(area);
                setSide(b.edge->sides[0], b, false);
                setSide(b.edge->sides[1], a, !forward);
            } else {
                b.edge = a.edge;
            }
            break;
        }
        // A use with no match gets a one-sided edge whose side 1 stays empty.
        if (a.edge == nullptr) {
            a.edge = newEdge(area);
            setSide(a.edge->sides[0], a, false);
        }
    }
    // Edges are appended in the order of the uses, so each contour lists its edges in its sides'
    // order, and a shared edge appears in both surfaces' contours.
    for (const Use& use : uses)
        use.contour->edges.push_back(use.edge);
    return area;
}

}  // namespace sim
