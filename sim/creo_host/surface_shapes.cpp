/*
 * Evaluates and checks the host's surface shapes: planes and cylinders by closed formulas, and
 * B-spline patches through findSpan and basisFunctions, which evaluatePatch combines into a point
 * with its u and v derivatives. checkShape is the gate for the rest: evaluateSurface,
 * evaluatePatch and extendBounds index knots, control points and weights without checks of their
 * own, so they rely on the sizes and order checkShape demands. evaluateSurface clamps (u, v) to
 * the shape's range and then dispatches on its kind. surfaceNormal turns the derivatives it
 * returns into a unit normal, and extendBounds widens a caller's box by the whole surface.
 */
#include "surface_shapes.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

Point3 add(const Point3& a, const Point3& b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2]}}; }
Point3 scaled(const Point3& a, double s) { return {{a[0] * s, a[1] * s, a[2] * s}}; }
Point3 cross(const Point3& a, const Point3& b)
{
    return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
double length(const Point3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

bool finite(const Point3& a) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }

// Computes the rational B-spline point from the (p + 1) x (q + 1) control points that are non-zero
// at (u, v): each adds its u basis value times its v basis value times its weight, and the sum is
// divided by the summed weights. Without weights every weight is 1, so W is just the sum of the
// basis products.
SurfacePoint evaluatePatch(const BsplinePatchShape& patch, double u, double v)
{
    const int cu = patch.uCount(), cv = patch.vCount();
    const int p = patch.uDegree, q = patch.vDegree;
    // With valid knots the spans lie in [degree, count - 1], so i = span - p + k below runs over
    // existing control point rows and columns.
    const int uSpan = findSpan(cu, p, u, patch.uKnots);
    const int vSpan = findSpan(cv, q, v, patch.vKnots);
    double nu[kMaxBsplineDegree + 1], dnu[kMaxBsplineDegree + 1], nv[kMaxBsplineDegree + 1], dnv[kMaxBsplineDegree + 1];
    basisFunctions(uSpan, u, p, patch.uKnots, nu, dnu);
    basisFunctions(vSpan, v, q, patch.vKnots, nv, dnv);

    // Homogeneous sums: A = sum N w P, W = sum N w, and their u and v derivatives.
    Point3 a{}, au{}, av{};
    double w = 0.0, wu = 0.0, wv = 0.0;
    const bool rational = !patch.weights.empty();
    for (int k = 0; k <= p; ++k) {
        const int i = uSpan - p + k;
        for (int l = 0; l <= q; ++l) {
            const int j = vSpan - q + l;
            // v runs fastest: with cv = 4, the point at i = 2, j = 1 is entry 2 * 4 + 1 = 9.
            const std::size_t index = static_cast<std::size_t>(i * cv + j);
            const double weight = rational ? patch.weights[index] : 1.0;
            const Point3& point = patch.controlPoints[index];
            // b is the tensor-product basis times the weight; bu and bv replace one factor with
            // its derivative, which gives the partial derivatives of both A and W.
            const double b = nu[k] * nv[l] * weight;
            const double bu = dnu[k] * nv[l] * weight;
            const double bv = nu[k] * dnv[l] * weight;
            for (int c = 0; c < 3; ++c) {
                a[static_cast<std::size_t>(c)] += b * point[static_cast<std::size_t>(c)];
                au[static_cast<std::size_t>(c)] += bu * point[static_cast<std::size_t>(c)];
                av[static_cast<std::size_t>(c)] += bv * point[static_cast<std::size_t>(c)];
            }
            w += b;
            wu += bu;
            wv += bv;
        }
    }
    SurfacePoint at;
    // A zero W returns the all-zero SurfacePoint rather than dividing by it.
    if (w == 0.0)
        return at;
    at.point = scaled(a, 1.0 / w);
    // Quotient rule: S' = (A' - W' S) / W.
    at.du = scaled(add(au, scaled(at.point, -wu)), 1.0 / w);
    at.dv = scaled(add(av, scaled(at.point, -wv)), 1.0 / w);
    return at;
}

// Returns the first problem found, in an order where each test relies on the earlier ones: degrees
// before counts (which subtract the degree), counts before the range test that reads
// uKnots[uCount()], and sizes before the loops over elements.
std::string checkPatch(const BsplinePatchShape& patch)
{
    if (patch.uDegree < 1 || patch.uDegree > kMaxBsplineDegree || patch.vDegree < 1 ||
        patch.vDegree > kMaxBsplineDegree)
        return "degrees must be 1 to " + std::to_string(kMaxBsplineDegree);
    // uCount() is size - degree - 1, so with degree 3 a u knot vector needs at least 5 knots.
    if (patch.uCount() < 1 || patch.vCount() < 1)
        return "each knot vector needs more than degree + 1 knots";
    for (const std::vector<double>* knots : {&patch.uKnots, &patch.vKnots}) {
        for (std::size_t i = 0; i < knots->size(); ++i) {
            if (!std::isfinite((*knots)[i]))
                return "knots must be finite";
            if (i > 0 && (*knots)[i] < (*knots)[i - 1])
                return "knots must not decrease";
        }
    }
    // The valid range is [U[p], U[cu]]; with U = {0, 0, 1, 1} and p = 1 it is [0, 1], while {0, 0,
    // 0, 0} gives an empty range.
    if (patch.uKnots[static_cast<std::size_t>(patch.uCount())] <=
            patch.uKnots[static_cast<std::size_t>(patch.uDegree)] ||
        patch.vKnots[static_cast<std::size_t>(patch.vCount())] <= patch.vKnots[static_cast<std::size_t>(patch.vDegree)])
        return "the knots give an empty range";
    const std::size_t points = static_cast<std::size_t>(patch.uCount()) * static_cast<std::size_t>(patch.vCount());
    if (patch.controlPoints.size() != points)
        return "needs " + std::to_string(points) + " control points, has " + std::to_string(patch.controlPoints.size());
    for (const Point3& point : patch.controlPoints)
        if (!finite(point))
            return "control points must be finite";
    if (!patch.weights.empty()) {
        if (patch.weights.size() != points)
            return "needs one weight per control point";
        for (double weight : patch.weights)
            if (!(weight > 0.0) || !std::isfinite(weight))
                return "weights must be positive";
    }
    return std::string();
}

}  // namespace

// The knot span holding t (clamped to the valid range), as a B-spline
// evaluation needs it: U[span] <= t < U[span + 1], the last span for t at the end.
int findSpan(int count, int degree, double t, const std::vector<double>& knots)
{
    // At or past the range's end it steps back over zero-length spans made by repeated end knots.
    // With degree 1 and U = {0, 0, 1, 1, 1}, count is 3 and U[2] = U[3] = 1, so the span becomes
    // 1, the non-empty [0, 1).
    if (t >= knots[static_cast<std::size_t>(count)]) {
        int span = count - 1;
        while (span > degree && knots[static_cast<std::size_t>(span)] >= knots[static_cast<std::size_t>(count)])
            --span;
        return span;
    }
    // At or before the start it steps forward over zero-length spans. With degree 1 and U = {0, 0,
    // 0, 1, 1}, t = 0 moves from span 1 to span 2, since U[2] = 0 <= t.
    if (t <= knots[static_cast<std::size_t>(degree)]) {
        int span = degree;
        while (span < count - 1 && knots[static_cast<std::size_t>(span + 1)] <= t)
            ++span;
        return span;
    }
    // Strictly inside the range, the first knot greater than t, minus one, is the last knot <= t,
    // which gives U[span] <= t < U[span + 1].
    auto upper = std::upper_bound(knots.begin(), knots.begin() + count + 1, t);
    return static_cast<int>(upper - knots.begin()) - 1;
}

// The degree + 1 basis functions that are non-zero in the span, and their derivatives.
void basisFunctions(int span, double t, int degree, const std::vector<double>& knots, double* values,
                    double* derivatives)
{
    // Degree-by-degree table; lower[k] keeps degree - 1 for the derivatives.
    double left[kMaxBsplineDegree + 1], right[kMaxBsplineDegree + 1], lower[kMaxBsplineDegree + 1];
    // values[0] = 1 is the degree-0 function. lower[0] = 1 covers degree 1, because its degree-0
    // table is never copied when j never equals 0.
    values[0] = 1.0;
    lower[0] = 1.0;
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - knots[static_cast<std::size_t>(span + 1 - j)];
        right[j] = knots[static_cast<std::size_t>(span + j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // A zero denominator from repeated knots makes that term 0 instead of dividing by
            // zero.
            const double denominator = right[r + 1] + left[j - r];
            const double temp = denominator != 0.0 ? values[r] / denominator : 0.0;
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
        if (derivatives == nullptr)
            continue;
        // Saves the degree - 1 values that the derivative formula needs, before the next pass
        // overwrites them.
        if (j == degree - 1)
            for (int r = 0; r <= j; ++r)
                lower[r] = values[r];
    }
    if (derivatives == nullptr)
        return;
    if (degree == 0) {
        derivatives[0] = 0.0;
        return;
    }
    // N'[j] = degree * (N[j, degree-1] / (U[j+degree] - U[j]) - N[j+1, degree-1] / (U[j+degree+1]
    // - U[j+1])). lower[m] holds N[span - degree + 1 + m, degree-1], so N[j, degree-1] is lower[k
    // - 1] and N[j+1, degree-1] is lower[k].
    for (int k = 0; k <= degree; ++k) {
        const int j = span - degree + k;  // the function's index
        double d = 0.0;
        // For k = 0 the first term's function is zero in this span, and for k = degree the second
        // term's function is, so those terms are skipped.
        if (k >= 1) {
            const double span1 = knots[static_cast<std::size_t>(j + degree)] - knots[static_cast<std::size_t>(j)];
            if (span1 != 0.0)
                d += lower[k - 1] / span1;
        }
        if (k <= degree - 1) {
            const double span2 =
                knots[static_cast<std::size_t>(j + degree + 1)] - knots[static_cast<std::size_t>(j + 1)];
            if (span2 != 0.0)
                d -= lower[k] / span2;
        }
        derivatives[k] = degree * d;
    }
}

// Checks the kind's own data first and then the range, so a patch's problems are reported before a
// range problem. The range is not compared with a patch's knots; evaluation clamps to both.
std::string checkShape(const SurfaceShape& shape)
{
    const ParameterRange& r = shape.range;
    switch (shape.kind) {
    case ShapeKind::Plane:
        if (!finite(shape.plane.origin) || !finite(shape.plane.uAxis) || !finite(shape.plane.vAxis))
            return "the plane's vectors must be finite";
        if (length(cross(shape.plane.uAxis, shape.plane.vAxis)) == 0.0)
            return "the plane's axes must not be parallel";
        break;
    case ShapeKind::Cylinder:
        if (!finite(shape.cylinder.origin) || !finite(shape.cylinder.axis) || !finite(shape.cylinder.xAxis))
            return "the cylinder's vectors must be finite";
        if (!(shape.cylinder.radius > 0.0) || !std::isfinite(shape.cylinder.radius))
            return "the cylinder needs a positive radius";
        // Unit lengths are allowed a tolerance of 1e-9. For unit vectors |axis x xAxis| is the
        // sine of their angle, so the next test's value below 1 - 1e-9 means the axes are not
        // square.
        if (std::fabs(length(shape.cylinder.axis) - 1.0) > 1e-9 || std::fabs(length(shape.cylinder.xAxis) - 1.0) > 1e-9)
            return "the cylinder's axes must have unit length";
        if (length(cross(shape.cylinder.axis, shape.cylinder.xAxis)) < 1.0 - 1e-9)
            return "the cylinder's x axis must be square to its axis";
        break;
    case ShapeKind::BsplinePatch: {
        std::string problem = checkPatch(shape.patch);
        if (!problem.empty())
            return problem;
        break;
    }
    }
    if (!std::isfinite(r.uMin) || !std::isfinite(r.uMax) || !std::isfinite(r.vMin) || !std::isfinite(r.vMax) ||
        !(r.uMin < r.uMax) || !(r.vMin < r.vMax))
        return "the parameter range must be finite and not empty";
    return std::string();
}

SurfacePoint evaluateSurface(const SurfaceShape& shape, double u, double v)
{
    // A query outside the range returns the nearest edge point; for a patch, findSpan then clamps
    // u and v to the knots as well.
    u = std::min(std::max(u, shape.range.uMin), shape.range.uMax);
    v = std::min(std::max(v, shape.range.vMin), shape.range.vMax);
    SurfacePoint at;
    switch (shape.kind) {
    case ShapeKind::Plane: {
        const PlaneShape& p = shape.plane;
        at.point = add(p.origin, add(scaled(p.uAxis, u), scaled(p.vAxis, v)));
        at.du = p.uAxis;
        at.dv = p.vAxis;
        break;
    }
    case ShapeKind::Cylinder: {
        const CylinderShape& c = shape.cylinder;
        // axis, xAxis and yAxis form a right-handed frame, so du x dv = radius * radial points
        // away from the axis.
        const Point3 yAxis = cross(c.axis, c.xAxis);
        const Point3 radial = add(scaled(c.xAxis, std::cos(u)), scaled(yAxis, std::sin(u)));
        at.point = add(c.origin, add(scaled(radial, c.radius), scaled(c.axis, v)));
        at.du = scaled(add(scaled(c.xAxis, -std::sin(u)), scaled(yAxis, std::cos(u))), c.radius);
        at.dv = c.axis;
        break;
    }
    case ShapeKind::BsplinePatch:
        at = evaluatePatch(shape.patch, u, v);
        break;
    }
    return at;
}

Point3 surfaceNormal(const SurfacePoint& at)
{
    const Point3 n = cross(at.du, at.dv);
    const double l = length(n);
    // A zero or non-finite cross product gets (0, 0, 1), so callers always receive a unit vector.
    if (!(l > 0.0) || !std::isfinite(l))
        return {{0.0, 0.0, 1.0}};
    return scaled(n, 1.0 / l);
}

// Only widens low and high and never sets them, so the caller starts them, for example at the
// opposite infinities or at an earlier surface's box.
void extendBounds(const SurfaceShape& shape, Point3& low, Point3& high)
{
    auto include = [&](const Point3& p) {
        for (std::size_t c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], p[c]);
            high[c] = std::max(high[c], p[c]);
        }
    };
    const ParameterRange& r = shape.range;
    switch (shape.kind) {
    case ShapeKind::Plane:
        // The plane is affine in u and v, so its extremes lie at the four corners of the range.
        for (double u : {r.uMin, r.uMax})
            for (double v : {r.vMin, r.vMax})
                include(evaluateSurface(shape, u, v).point);
        break;
    case ShapeKind::Cylinder: {
        // Along each world axis k the arc's extremes lie at the range's ends
        // and where cos u * x[k] + sin u * y[k] turns: u = atan2(y[k], x[k]) + n * pi.
        const double pi = std::acos(-1.0);
        const Point3 yAxis = cross(shape.cylinder.axis, shape.cylinder.xAxis);
        std::vector<double> angles = {r.uMin, r.uMax};
        for (std::size_t k = 0; k < 3; ++k) {
            const double turn = std::atan2(yAxis[k], shape.cylinder.xAxis[k]);
            // a starts at the first turning angle >= uMin. With turn = 0, uMin = 0.5 and uMax = 4,
            // ceil(0.5 / pi) = 1 gives a = pi, and the next angle, 2 pi, is past uMax.
            for (double a = turn + std::ceil((r.uMin - turn) / pi) * pi; a < r.uMax; a += pi)
                angles.push_back(a);
        }
        // v enters linearly, so each angle needs only the two ends of the height range.
        for (double u : angles)
            for (double v : {r.vMin, r.vMax})
                include(evaluateSurface(shape, u, v).point);
        break;
    }
    case ShapeKind::BsplinePatch:
        // Positive weights keep the patch inside its control points' hull.
        for (const Point3& p : shape.patch.controlPoints)
            include(p);
        break;
    }
}

}  // namespace sim
