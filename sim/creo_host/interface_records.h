// A part's boundary representation as the simulated host serves it: the
// model topology it derives from the exact surfaces it tessellates (contours
// of edges on every surface, each edge with its uv curve on each side), the
// B-spline patch equivalent to each surface, the fixture's switches for the
// interface data, and the records the interface-data functions hand out
// (host_interface_data.cpp serves them, fixture_interface_data.cpp reads the
// switches, interface_topology.cpp derives the topology).
//
// Topology. Every surface has an outer contour (traversal 1) running
// counter-clockwise around its parameter rectangle in four sides (u from
// uMin, then v from vMin, back along u, back along v), and one contour
// (traversal -1) per hole, a circle in its parameter plane running
// clockwise. Two sides of surfaces whose points coincide along their whole
// length (sampled at five places, either way round) are one edge; a side
// meeting nothing, or of zero length, is an edge with one side. A surface
// meeting itself (a cylinder's seam) gives two edges, one per use, each with
// the use's own curve on side 0, so a loop picks its curve by surface id.
// Side 0 of an edge runs as its use does (direction 0); side 1's curve is
// stored in side 0's direction, with direction 1 when its own use runs the
// other way. Edge ids count from 1 in that order, which is the host order of
// the interface edges.
//
// Handles: a ProContour is the address of a TopoContour, a ProEdge of a
// TopoEdge; the records below are counted host records (host_allocations.h),
// each handle the record's address.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geometry_area.h"
#include "host/pro_types.h"

namespace sim {

// Curve types of this host (ProCurvedataTypeGet); PRO_CURVE_TYPE_BSPLINE is 19.
enum : int { kCurveTypeLine = 2 };
// The surface type of every interface surface (ProSurfacedataGet): a B-spline patch.
enum : int { kSurfaceTypeBspline = 36 };

// Kinds of the counted records and arrays of this area.
namespace interface_kind {
constexpr const char* kData = "interface data";
constexpr const char* kSurface = "interface surface";
constexpr const char* kEdge = "interface edge";
constexpr const char* kQuilt = "interface quilt";
constexpr const char* kQuiltSurfaces = "interface quilt surfaces";
constexpr const char* kContours = "surface contours";
constexpr const char* kContourEdgeIds = "contour edge ids";
constexpr const char* kGeomitemdata = "geometry item data";
constexpr const char* kSurfaceData = "surface data";
constexpr const char* kCurve = "curve data";
constexpr const char* kCurveKnots = "curve knots";
constexpr const char* kCurveWeights = "curve weights";
constexpr const char* kCurvePoints = "curve points";
}  // namespace interface_kind

// A curve in a surface's parameter plane: points (u, v, 0); a B-spline
// unless `type` says otherwise (the host then gives no B-spline data).
struct UvCurve {
    int type = PRO_CURVE_TYPE_BSPLINE;
    int degree = 1;
    std::vector<double> knots;
    std::vector<double> weights;  // empty: not rational
    std::vector<Point3> points;
};

// The straight line from (u0, v0) to (u1, v1), knots 0 0 1 1.
UvCurve uvLine(double u0, double v0, double u1, double v1);
// The circle about (u, v) of that radius, starting at angle 0 (u + radius, v):
// four rational quadratic arcs over the knots 0 to 1.
UvCurve uvCircle(double u, double v, double radius, bool clockwise);
// The same curve run the other way.
UvCurve reversedCurve(const UvCurve& curve);
// The curve at parameter t (clamped to its range); (0, 0, 0) for a curve
// that is no usable B-spline.
Point3 evaluateCurve(const UvCurve& curve, double t);
// The curve's parameter range: its knots at degree and at count - degree - 1.
void curveRange(const UvCurve& curve, double& low, double& high);

// The B-spline patch equal to a surface's shape: a plane as a bilinear patch
// over its range, a cylinder as rational quadratic arcs of at most a quarter
// turn in u (knots at the arcs' angles) by a line in v, a patch as itself.
// Over the shape's own (u, v) rectangle, so uv curves of the one are uv
// curves of the other on the rectangle's sides.
BsplinePatchShape interfacePatch(const SurfaceShape& shape);

struct TopoEdge;

struct TopoContour {
    int surfaceId = 0;
    int traversal = 1;  // 1 outer, -1 hole
    std::vector<TopoEdge*> edges;
};

struct EdgeSide {
    int surfaceId = 0;  // 0: no surface on this side
    int direction = 0;
    UvCurve curve;  // type PRO_CURVE_TYPE_NONE when the side has none
};

struct TopoEdge {
    int id = 0;
    EdgeSide sides[2];
};

// A circle cut out of a surface, in its parameter plane (fixture).
struct SurfaceHole {
    int surfaceId = 0;
    double u = 0.0, v = 0.0, radius = 0.0;
};

// How the interface data presents one surface (fixture switches).
struct InterfaceSwitches {
    bool underQuilt = false;   // listed in an interface quilt of its own
    int id = 0;                // the id its interface surface carries; 0: the surface's
    bool shortPoints = false;  // the patch gives one control point fewer than its knots need
    bool lineCurves = false;   // its edges' curves on its side are lines, not B-splines
};

struct InterfaceArea : ModelArea {
    bool conversionFails = false;
    std::vector<SurfaceHole> holes;
    std::map<int, InterfaceSwitches> switches;
    ProIntfDataOptions lastOptions{};  // of the last conversion asked for
    int conversions = 0;

    // The derived topology (modelTopology), made once.
    bool derived = false;
    std::vector<std::unique_ptr<TopoEdge>> edges;                       // by id, from 1
    std::map<int, std::vector<std::unique_ptr<TopoContour>>> contours;  // by surface id
    std::set<const void*> contourHandles;
    std::set<const void*> edgeHandles;
};

// The model's topology, derived on first use from its geometry and holes.
InterfaceArea& modelTopology(Model& model);

// Every model surface in visit order: the solid's, then each quilt's.
std::vector<HostSurface*> surfacesInVisitOrder(Model& model);

// ---------------------------------------------------------------------------
// Records handed out
// ---------------------------------------------------------------------------

// A surface's data as ProSurfacedataGet and ProSurfacedataContourArrayGet
// read it; its shape handle is the record's own address. The contour array
// and the edge-id arrays are host arrays the record owns.
struct SurfaceDataRecord {
    int id = 0;
    int type = kSurfaceTypeBspline;
    BsplinePatchShape patch;
    int pointCount = 0;  // as the host reports it
    ProContourdata* contours = nullptr;
    std::vector<int*> edgeIdArrays;
};

struct EdgeRecord {
    int id = 0;
    int surfaceIds[2] = {0, 0};
    int directions[2] = {0, 0};
    UvCurve curves[2];
};

// Interface data: before conversion empty; afterwards the surfaces listed
// directly, the quilts (each a list of its surfaces) and the edges. Every
// surface record belongs to it.
struct IntfDataRecord {
    Model* model = nullptr;
    bool converted = false;
    std::vector<SurfaceDataRecord*> surfaces;
    std::vector<std::vector<SurfaceDataRecord*>> quilts;
    std::vector<int> quiltIds;
    std::vector<EdgeRecord> edges;
    std::vector<SurfaceDataRecord*> owned;  // every surface record, released with the data
};

// A curve record (ProCurvedataAlloc): empty (type none) until filled.
struct CurveRecord {
    UvCurve curve;
    bool filled = false;
};

}  // namespace sim
