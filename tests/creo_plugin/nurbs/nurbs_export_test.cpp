// The bundled sample with trimmed patches (a plate with a hole, the hole's
// wall a cylinder closed by its seam) exported with NURBS on and read back:
// every contour one chain without a bridge, every trim curve inside its
// patch's range, holes running opposite to their outer loops, and the trim
// curves mapped through the patch lying on the model surface's edges within
// the chord height; nothing the host handed out is left.
#include "nurbs_test_support.h"

#include <cmath>

namespace {

using namespace geometrytest;
using namespace nurbstest;

double distance(const sim::Point3& a, const sim::Point3& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double segmentDistance(const sim::Point3& p, const sim::Point3& a, const sim::Point3& b)
{
    double ab = 0.0, ap = 0.0;
    for (std::size_t c = 0; c < 3; ++c) {
        ab += (b[c] - a[c]) * (b[c] - a[c]);
        ap += (p[c] - a[c]) * (b[c] - a[c]);
    }
    const double t = ab > 0.0 ? std::min(1.0, std::max(0.0, ap / ab)) : 0.0;
    const sim::Point3 q = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
    return distance(p, q);
}

// Points of a curve at `count` + 1 even parameters over its range.
std::vector<sim::Point3> curvePoints(const sim::UvCurve& curve, int count)
{
    double low = 0.0, high = 0.0;
    sim::curveRange(curve, low, high);
    std::vector<sim::Point3> points;
    for (int k = 0; k <= count; ++k) {
        points.push_back(sim::evaluateCurve(curve, low + (high - low) * k / count));
    }
    return points;
}

// The model surface's edges in space, as fine polylines of its own sides' curves.
std::vector<std::vector<sim::Point3>> modelEdges(sim::Model& model, const sim::HostSurface& surface)
{
    std::vector<std::vector<sim::Point3>> edges;
    for (const auto& contour : sim::modelTopology(model).contours.at(surface.id)) {
        for (const sim::TopoEdge* edge : contour->edges) {
            for (const sim::EdgeSide& side : edge->sides) {
                if (side.surfaceId != surface.id) {
                    continue;
                }
                std::vector<sim::Point3> polyline;
                for (const sim::Point3& uv : curvePoints(side.curve, 1024)) {
                    polyline.push_back(sim::evaluateSurface(surface.shape, uv[0], uv[1]).point);
                }
                edges.push_back(polyline);
            }
        }
    }
    return edges;
}

double distanceToEdges(const sim::Point3& p, const std::vector<std::vector<sim::Point3>>& edges)
{
    double best = HUGE_VAL;
    for (const std::vector<sim::Point3>& polyline : edges) {
        for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
            best = std::min(best, segmentDistance(p, polyline[k], polyline[k + 1]));
        }
    }
    return best;
}

// Twice the signed area the loop's points enclose in (u, v).
double signedArea(const TrimLoop& loop)
{
    std::vector<sim::Point3> points;
    for (const sim::UvCurve& curve : loop.curves) {
        std::vector<sim::Point3> more = curvePoints(curve, 32);
        points.insert(points.end(), more.begin(), more.end() - 1);
    }
    double area = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const sim::Point3& a = points[k];
        const sim::Point3& b = points[(k + 1) % points.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return area;
}

std::string sampleFixture() { return readFile(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/holed_plate.xml"); }

TEST(NurbsExport, TheHoledPlateSampleGoesOutAsTrimmedPatchesOnItsEdges)
{
    GeometryExport run(sampleFixture());
    ASSERT_TRUE(run.plugin().pluginSettings.includeNURBS);
    const scenereader::Scene scene = run.run();
    const double chordHeight = run.geometry().requests.at(0).chordHeight;
    ASSERT_GT(chordHeight, 0.0);

    std::vector<const scenereader::Node*> nurbs;
    for (const scenereader::Node* object : exported(scene).findAll("object")) {
        if (geometryOf(*object).type == "nurbs") {
            nurbs.push_back(&geometryOf(*object));
        }
    }
    // One material group: the surfaces' patches in visit order, ids 1 to 7.
    const std::vector<sim::HostSurface*> surfaces = sim::surfacesInVisitOrder(run.hostModel());
    ASSERT_EQ(nurbs.size(), surfaces.size());
    ASSERT_EQ(surfaces.size(), 7u);

    for (std::size_t k = 0; k < nurbs.size(); ++k) {
        const sim::HostSurface& surface = *surfaces[k];
        SCOPED_TRACE("surface " + std::to_string(surface.id));
        const scenereader::Node& geometry = *nurbs[k];
        const sim::SurfaceShape patch = patchShape(geometry);
        EXPECT_EQ(sim::checkShape(patch), "");
        const std::vector<TrimLoop> loops = trimLoops(geometry);
        const auto& contours = sim::modelTopology(run.hostModel()).contours.at(surface.id);
        ASSERT_EQ(loops.size(), contours.size());
        const std::vector<std::vector<sim::Point3>> edges = modelEdges(run.hostModel(), surface);

        double outerArea = 0.0;
        for (std::size_t l = 0; l < loops.size(); ++l) {
            const TrimLoop& loop = loops[l];
            // One chain, no bridge: a curve per edge, each ending where the next begins.
            ASSERT_EQ(loop.curves.size(), contours[l]->edges.size());
            for (std::size_t c = 0; c < loop.curves.size(); ++c) {
                const sim::Point3& end = loop.curves[c].points.back();
                const sim::Point3& start = loop.curves[(c + 1) % loop.curves.size()].points.front();
                EXPECT_LT(std::fabs(end[0] - start[0]), 1e-10);
                EXPECT_LT(std::fabs(end[1] - start[1]), 1e-10);
            }
            for (const sim::UvCurve& curve : loop.curves) {
                // Inside the patch's range (the control polygon holds the curve).
                for (const sim::Point3& p : curve.points) {
                    EXPECT_GE(p[0], patch.range.uMin - 1e-12);
                    EXPECT_LE(p[0], patch.range.uMax + 1e-12);
                    EXPECT_GE(p[1], patch.range.vMin - 1e-12);
                    EXPECT_LE(p[1], patch.range.vMax + 1e-12);
                }
                // Through the patch onto the model surface's edges.
                for (const sim::Point3& uv : curvePoints(curve, 16)) {
                    const sim::Point3 onPatch = sim::evaluateSurface(patch, uv[0], uv[1]).point;
                    EXPECT_LE(distanceToEdges(onPatch, edges), chordHeight);
                }
            }
            // The outer loop counter-clockwise, each hole the other way round.
            const double area = signedArea(loop);
            EXPECT_EQ(loop.inside, contours[l]->traversal == -1 ? 0 : 1);
            if (loop.inside == 1) {
                EXPECT_GT(area, 0.0);
                outerArea = area;
            } else {
                EXPECT_LT(area, 0.0);
                EXPECT_LT(area * outerArea, 0.0);
            }
        }
    }
    // The two faces with the hole carry two loops, the wall one.
    EXPECT_EQ(trimLoops(*nurbs[0]).size(), 2u);
    EXPECT_EQ(trimLoops(*nurbs[1]).size(), 2u);
    EXPECT_EQ(trimLoops(*nurbs[6]).size(), 1u);
    run.expectClean();
}

}  // namespace
