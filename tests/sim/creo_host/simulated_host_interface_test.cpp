// The simulated host's boundary representation: the topology it derives from
// its exact surfaces (shared edges with their direction flags, holes, a
// cylinder's seam), the B-spline patches equal to its shapes, the fixture's
// interface elements, and curve records that own the arrays handed to them.
#include "nurbs_test_support.h"

#include <cmath>

namespace {

using namespace geometrytest;
using namespace nurbstest;

sim::Model& loaded(sim::Session& session, const std::string& xml)
{
    session.parseFixture(xml);
    return *session.current();
}

std::string sampleFixture() { return readFile(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/holed_plate.xml"); }

const sim::TopoEdge& edgeById(const sim::InterfaceArea& area, int id)
{
    return *area.edges.at(static_cast<std::size_t>(id - 1));
}

TEST(SimulatedHostInterface, ThePlateSharesEveryEdgeAndItsWallClosesOnItsSeam)
{
    sim::Session session;
    sim::Model& model = loaded(session, sampleFixture());
    const sim::InterfaceArea& area = sim::modelTopology(model);

    // Top and bottom: the outer loop of four sides, then the hole.
    for (int id : {1, 2}) {
        const auto& contours = area.contours.at(id);
        ASSERT_EQ(contours.size(), 2u);
        EXPECT_EQ(contours[0]->traversal, 1);
        EXPECT_EQ(contours[0]->edges.size(), 4u);
        EXPECT_EQ(contours[1]->traversal, -1);
        EXPECT_EQ(contours[1]->edges.size(), 1u);
    }
    // Every edge of the closed plate has a surface on both sides; ids count from 1.
    for (std::size_t k = 0; k < area.edges.size(); ++k) {
        EXPECT_EQ(area.edges[k]->id, static_cast<int>(k + 1));
        EXPECT_NE(area.edges[k]->sides[1].surfaceId, 0) << area.edges[k]->id;
        EXPECT_EQ(area.edges[k]->sides[0].direction, 0);
    }
    // The top's first side (y = 0) is the front's top side, run the other way.
    const sim::TopoEdge& front = *area.contours.at(1)[0]->edges[0];
    EXPECT_EQ(front.sides[0].surfaceId, 1);
    EXPECT_EQ(front.sides[1].surfaceId, 3);
    EXPECT_EQ(front.sides[1].direction, 1);
    // The hole's rim runs the same way on the top and the wall.
    const sim::TopoEdge& rim = *area.contours.at(1)[1]->edges[0];
    EXPECT_EQ(rim.sides[1].surfaceId, 7);
    EXPECT_EQ(rim.sides[1].direction, 0);

    // The wall: one contour of the two rims and the seam's two uses, each
    // seam edge taking its own use's curve on side 0.
    const auto& wall = area.contours.at(7);
    ASSERT_EQ(wall.size(), 1u);
    ASSERT_EQ(wall[0]->edges.size(), 4u);
    const sim::TopoEdge& seamA = *wall[0]->edges[1];
    const sim::TopoEdge& seamB = *wall[0]->edges[3];
    EXPECT_NE(seamA.id, seamB.id);
    for (const sim::TopoEdge* seam : {&seamA, &seamB}) {
        EXPECT_EQ(seam->sides[0].surfaceId, 7);
        EXPECT_EQ(seam->sides[1].surfaceId, 7);
        EXPECT_EQ(seam->sides[1].direction, 1);
    }
    const double turn = 2.0 * std::acos(-1.0);
    EXPECT_EQ(seamA.sides[0].curve.points.front(), (sim::Point3{turn, 0, 0}));
    EXPECT_EQ(seamB.sides[0].curve.points.front(), (sim::Point3{0, 6, 0}));
    EXPECT_EQ(&edgeById(area, seamA.id), &seamA);
}

// The patch of a plane or a cylinder lies on the shape, and meets it exactly
// on the parameter rectangle's sides.
// Coordinates far beyond the range of the grid that pairs coinciding sides
// (1e25, 1e300) still derive the topology, with no cell index out of range:
// two planes that meet along a side share that edge.
TEST(SimulatedHostInterface, FarCoordinatesStillShareTheirEdges)
{
    sim::Session session;
    sim::Model& model =
        loaded(session, partXml(planeXml(1, 1e25, 0, 2e25, 1e25, 1e25) + planeXml(2, 2e25, 0, 3e25, 1e25, 1e25) +
                                planeXml(3, -1e300, -1e300, 1e300, 1e300, -1e300)));
    const sim::InterfaceArea& area = sim::modelTopology(model);
    for (int id : {1, 2, 3}) {
        ASSERT_EQ(area.contours.at(id).size(), 1u);
        EXPECT_EQ(area.contours.at(id)[0]->edges.size(), 4u);
    }
    // The side x = 2e25 of the first plane is the side x = 2e25 of the second.
    const sim::TopoEdge& shared = *area.contours.at(1)[0]->edges[1];
    EXPECT_EQ(shared.sides[0].surfaceId, 1);
    EXPECT_EQ(shared.sides[1].surfaceId, 2);
}

TEST(SimulatedHostInterface, PatchesAreTheirShapes)
{
    sim::Session session;
    sim::Model& model = loaded(session, partXml(planeXml(1, -2, 1, 3, 4, 2) +
                                                "<surface id=\"2\" feature=\"1\" shape=\"cylinder\" origin=\"1 2 3\" "
                                                "axis=\"0 1 0\" x_axis=\"0 0 1\" radius=\"2.5\" u_range=\"0.5 4\" "
                                                "v_range=\"-1 2\"/>" +
                                                cylinderXml(3, 1, 0, 1)));
    for (sim::HostSurface* surface : sim::surfacesInVisitOrder(model)) {
        SCOPED_TRACE(surface->id);
        sim::SurfaceShape patch;
        patch.kind = sim::ShapeKind::BsplinePatch;
        patch.patch = sim::interfacePatch(surface->shape);
        patch.range = surface->shape.range;
        ASSERT_EQ(sim::checkShape(patch), "");
        const sim::ParameterRange& r = surface->shape.range;
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const double u = r.uMin + (r.uMax - r.uMin) * i / 8, v = r.vMin + (r.vMax - r.vMin) * j / 4;
                const sim::Point3 p = sim::evaluateSurface(patch, u, v).point;
                if (surface->shape.kind == sim::ShapeKind::Cylinder) {
                    // On the cylinder: at the radius from the axis, at the height v.
                    const sim::CylinderShape& c = surface->shape.cylinder;
                    double along = 0.0;
                    for (std::size_t k = 0; k < 3; ++k)
                        along += (p[k] - c.origin[k]) * c.axis[k];
                    double radial = 0.0;
                    for (std::size_t k = 0; k < 3; ++k) {
                        const double d = p[k] - c.origin[k] - along * c.axis[k];
                        radial += d * d;
                    }
                    EXPECT_NEAR(std::sqrt(radial), c.radius, 1e-12);
                    EXPECT_NEAR(along, v, 1e-12);
                }
                if (surface->shape.kind == sim::ShapeKind::Plane || i == 0 || i == 8) {
                    const sim::Point3 q = sim::evaluateSurface(surface->shape, u, v).point;
                    for (std::size_t k = 0; k < 3; ++k)
                        EXPECT_NEAR(p[k], q[k], 1e-12);
                }
            }
        }
    }
}

TEST(SimulatedHostInterface, FixtureInterfaceElementsAreChecked)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"<hole surface=\"3\" center=\"0 1\" radius=\"0.2\"/>", "plane or a bspline"},
        {"<hole surface=\"1\" center=\"0.5 0.5\" radius=\"0.5\"/>", "inside the surface's range"},
        {"<hole surface=\"9\" center=\"0.5 0.5\" radius=\"0.1\"/>", "has no surface 9"},
        {"<hole surface=\"1\" center=\"0.5\" radius=\"0.1\"/>", "center must be two numbers"},
        {"<interface_surface surface=\"1\" listed=\"loose\"/>", "listed must be quilt"},
        {"<interface_surface surface=\"1\" points=\"long\"/>", "points must be short"},
        {"<interface_surface surface=\"1\"/><interface_surface surface=\"1\"/>", "two interface_surface"},
        {"<interface_data fail=\"2\"/>", "fail must be 0 or 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sim::Session session;
        try {
            session.parseFixture(partXml(planeXml(1, 0, 0, 1, 1) + cylinderXml(3, 1, 0, 1) + c.body));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// ProBsplinedataInit takes the arrays over: freeing one afterwards is an
// error, and the record releases them. A refused call leaves them with the
// caller; a record never released stays counted.
TEST(SimulatedHostInterface, CurveRecordsOwnTheArraysHandedToThem)
{
    GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1)));
    ProCurvedata* curve = nullptr;
    ASSERT_EQ(ProCurvedataAlloc(&curve), 0);
    double* knots = hostArray<double>({0, 0, 1, 1});
    ProArray raw = nullptr;
    ASSERT_EQ(ProArrayAlloc(1, sizeof(Pro3dPnt), 1, &raw), 0);
    // One point where two are claimed.
    EXPECT_NE(ProBsplinedataInit(1, knots, nullptr, static_cast<Pro3dPnt*>(raw), 4, 2, curve), 0);
    EXPECT_EQ(run.host.state.allocations.live("array"), 2u);
    (void)ProArrayFree(&raw);
    ASSERT_EQ(ProArrayAlloc(2, sizeof(Pro3dPnt), 1, &raw), 0);
    Pro3dPnt* points = static_cast<Pro3dPnt*>(raw);
    // A wrong knot count is refused too.
    EXPECT_NE(ProBsplinedataInit(1, knots, nullptr, points, 3, 2, curve), 0);
    ASSERT_EQ(ProBsplinedataInit(1, knots, nullptr, points, 4, 2, curve), 0);
    EXPECT_EQ(run.host.state.allocations.live("array"), 0u);
    EXPECT_TRUE(run.host.state.errors.empty());

    ProArray again = knots;
    EXPECT_NE(ProArrayFree(&again), 0);
    ASSERT_EQ(run.host.state.errors.size(), 1u);
    EXPECT_NE(run.host.state.errors[0].find("ProArrayFree"), std::string::npos);
    EXPECT_EQ(run.host.state.allocations.live("curve data"), 1u);
    (void)ProCurvedataMemoryFree(curve);
    EXPECT_EQ(run.host.state.allocations.live(), 0u);
    run.host.state.errors.clear();
    run.expectClean();
}

}  // namespace
