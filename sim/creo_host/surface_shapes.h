// The exact shapes of the simulated host's surfaces, over their parameter
// ranges: planes with rectangular bounds, cylinders, and B-spline patches
// (bicubic unless told otherwise, optionally rational). Everything the host
// derives from a surface comes from this one description: its tessellation
// (host_tessellation.cpp), its share of the model's outline, and the exact
// patches a boundary representation of the part would carry:
//
//   plane     point(u, v) = origin + u * uAxis + v * vAxis, over [uMin, uMax] x [vMin, vMax];
//             as a B-spline: degree 1 in u and v, knots {uMin, uMin, uMax, uMax},
//             the four corner points
//   cylinder  point(u, v) = origin + radius * (cos u * xAxis + sin u * yAxis) + v * axis,
//             yAxis = axis x xAxis (both unit length); u the angle in radians,
//             v the height along the axis; the normal points away from the axis
//   patch     the B-spline itself: degrees p and q, knot vectors U and V, a grid
//             of cu = |U| - p - 1 by cv = |V| - q - 1 control points, the point
//             with u index i and v index j at i * cv + j (v runs fastest, as the
//             host's interface data lists them), optional weights in the same
//             order; its range is [U[p], U[cu]] x [V[q], V[cv]]
//
// Every shape's normal is the normalised cross product of its u and v
// derivatives, so a surface's triangles wind counter-clockwise seen from the
// side its normals point to.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace sim {

typedef std::array<double, 3> Point3;

struct ParameterRange {
    double uMin = 0.0;
    double uMax = 1.0;
    double vMin = 0.0;
    double vMax = 1.0;
};

struct PlaneShape {
    Point3 origin{};
    Point3 uAxis{{1.0, 0.0, 0.0}};
    Point3 vAxis{{0.0, 1.0, 0.0}};
};

struct CylinderShape {
    Point3 origin{};
    Point3 axis{{0.0, 0.0, 1.0}};   // unit length
    Point3 xAxis{{1.0, 0.0, 0.0}};  // unit length, square to the axis: the angle 0
    double radius = 1.0;
};

struct BsplinePatchShape {
    int uDegree = 3;
    int vDegree = 3;
    std::vector<double> uKnots;
    std::vector<double> vKnots;
    std::vector<Point3> controlPoints;  // u index i, v index j at i * vCount() + j
    std::vector<double> weights;        // empty: not rational

    int uCount() const { return static_cast<int>(uKnots.size()) - uDegree - 1; }
    int vCount() const { return static_cast<int>(vKnots.size()) - vDegree - 1; }
};

enum class ShapeKind { Plane, Cylinder, BsplinePatch };

struct SurfaceShape {
    ShapeKind kind = ShapeKind::Plane;
    PlaneShape plane;
    CylinderShape cylinder;
    BsplinePatchShape patch;
    ParameterRange range;  // for a patch: the range its knots give
};

// A point of a surface with its first derivatives.
struct SurfacePoint {
    Point3 point{};
    Point3 du{};
    Point3 dv{};
};

// Empty when the shape can be evaluated, else what is wrong with it (a
// patch whose knots, points or weights do not agree, a cylinder without a
// radius, a plane whose axes are parallel, an empty range).
std::string checkShape(const SurfaceShape& shape);

// Highest degree of the B-splines the host evaluates.
constexpr int kMaxBsplineDegree = 7;

// The knot span holding t (clamped to the valid range) among count control
// points: knots[span] <= t < knots[span + 1], the last non-empty span at the end.
int findSpan(int count, int degree, double t, const std::vector<double>& knots);
// The degree + 1 basis functions non-zero in the span (Cox-de Boor), and
// their derivatives unless derivatives is null.
void basisFunctions(int span, double t, int degree, const std::vector<double>& knots, double* values,
                    double* derivatives);

// The shape at (u, v); u and v are clamped to the range.
SurfacePoint evaluateSurface(const SurfaceShape& shape, double u, double v);
// The unit normal at a point, (0, 0, 1) where the derivatives are parallel.
Point3 surfaceNormal(const SurfacePoint& at);

// Two opposite corners of a box holding the whole surface (a patch: the box
// of its control points).
void extendBounds(const SurfaceShape& shape, Point3& low, Point3& high);

}  // namespace sim
