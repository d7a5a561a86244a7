// NURBS surfaces: a patch as written (ranges, orders, knots, "Pw" order and
// weights, patches that do not add up), and which interface surfaces the
// export assigns to which model surface (by id, through quilts, by
// contours), with the interface data's switches, against the simulated host.
#include "nurbs/nurbs_surfaces.h"
#include "nurbs_test_support.h"

#include <algorithm>

namespace {

using namespace geometrytest;
using namespace nurbstest;

bool readPatch(std::vector<int> degrees, const std::vector<double>& u, const std::vector<double>& v,
               const std::vector<Xyz>& points, const std::vector<double>& weights, int pointCount, NurbsPatch& patch)
{
    std::vector<Pro3dPnt> raw(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            raw[i][c] = points[i][c];
        }
    }
    const int deg[2] = {degrees[0], degrees[1]};
    return readNurbsPatch(deg, u.data(), v.data(), weights.empty() ? nullptr : weights.data(), raw.data(),
                          static_cast<int>(u.size()), static_cast<int>(v.size()), pointCount, patch);
}

std::vector<Xyz> numbered(int count)
{
    std::vector<Xyz> points;
    for (int k = 0; k < count; ++k) {
        points.push_back({double(k), 10.0 + k, 20.0 + k});
    }
    return points;
}

// cu = 2, cv = 3: "Pw" takes the host's points 0, 3, 1, 4, 2, 5, each with w 1 without weights.
TEST(NurbsPatchRead, PwRunsVOuterUInnerWithWeightOneWithoutWeights)
{
    NurbsPatch patch;
    ASSERT_TRUE(readPatch({1, 2}, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}, numbered(6), {}, 6, patch));
    std::vector<double> expected;
    for (int k : {0, 3, 1, 4, 2, 5}) {
        expected.insert(expected.end(), {double(k), 10.0 + k, 20.0 + k, 1.0});
    }
    EXPECT_EQ(patch.Pw, expected);
    EXPECT_EQ(patch.uorder, 2);
    EXPECT_EQ(patch.vorder, 3);

    // With weights, x y z stay as given and w is the point's weight.
    ASSERT_TRUE(readPatch({1, 2}, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}, numbered(6), {1, 2, 3, 4, 5, 6}, 6, patch));
    EXPECT_EQ(std::vector<double>(patch.Pw.begin() + 4, patch.Pw.begin() + 8), (std::vector<double>{3, 13, 23, 4}));
}

// Cubic in u with 8 knots: 4 points, the range U[3] to U[4].
TEST(NurbsPatchRead, RangesComeFromTheKnotsAtTheDegrees)
{
    NurbsPatch patch;
    const std::vector<double> u = {-1, -0.5, 0, 0.25, 0.75, 1, 1.5, 2};
    ASSERT_TRUE(readPatch({3, 1}, u, {5, 5, 7, 9, 9}, numbered(12), {}, 12, patch));
    EXPECT_EQ(patch.umin, 0.25);
    EXPECT_EQ(patch.umax, 0.75);
    EXPECT_EQ(patch.vmin, 5);
    EXPECT_EQ(patch.vmax, 9);
    EXPECT_EQ(patch.uorder, 4);
    EXPECT_EQ(patch.uknot, u);
    EXPECT_EQ(patch.vknot, (std::vector<double>{5, 5, 7, 9, 9}));
    EXPECT_EQ(patch.Pw.size(), 48u);
}

// The plug-in refills one patch for every surface: a smaller patch read into
// a larger one's storage leaves nothing of the larger one.
TEST(NurbsPatchRead, ARefilledPatchHoldsOnlyTheNewOne)
{
    NurbsPatch patch;
    ASSERT_TRUE(readPatch({3, 1}, {-1, -0.5, 0, 0.25, 0.75, 1, 1.5, 2}, {5, 5, 7, 9, 9}, numbered(12), {}, 12, patch));
    ASSERT_TRUE(readPatch({1, 1}, {0, 0, 1, 1}, {2, 2, 3, 3}, numbered(4), {}, 4, patch));
    EXPECT_EQ(patch.uknot, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(patch.vknot, (std::vector<double>{2, 2, 3, 3}));
    EXPECT_EQ(patch.Pw.size(), 16u);
    EXPECT_EQ(std::vector<double>(patch.Pw.begin() + 4, patch.Pw.begin() + 8), (std::vector<double>{2, 12, 22, 1}));
    EXPECT_EQ(patch.uorder, 2);
    EXPECT_EQ(patch.vmax, 3);
}

// A patch that does not add up is refused before any array is read past its end.
TEST(NurbsPatchRead, RefusesPatchesThatDoNotAddUp)
{
    struct Case {
        const char* what;
        std::vector<int> degrees;
        std::vector<double> u, v;
        int points;      // points the arrays hold
        int pointCount;  // what the host says
    };
    const Case cases[] = {
        {"negative degree", {-1, 1}, {0, 1}, {0, 0, 1, 1}, 4, 4},
        {"no point in u", {1, 1}, {0, 1}, {0, 0, 1, 1}, 4, 4},
        {"no point in v", {1, 2}, {0, 0, 1, 1}, {0, 0, 1}, 4, 4},
        {"points short of cu * cv", {1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, 3, 3},
        {"too many for 32-bit counts",
         {0, 0},
         std::vector<double>(60000, 0.0),
         std::vector<double>(60000, 0.0),
         1,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NurbsPatch patch;
        patch.uorder = 99;
        EXPECT_FALSE(readPatch(c.degrees, c.u, c.v, numbered(c.points), {}, c.pointCount, patch));
        EXPECT_EQ(patch.uorder, 99);
    }
}

// The NURBS objects of a model's surfaces, in writing order: the id of the
// tessellated surface is not written, so each object is told by its patch's
// point count and first point.
struct NurbsObject {
    std::size_t points = 0;
    std::vector<double> first;  // x y z w of "Pw"'s first point; empty without a patch
    std::size_t loops = 0;
};

std::vector<NurbsObject> nurbsObjects(const scenereader::Scene& scene)
{
    std::vector<NurbsObject> found;
    for (const scenereader::Node* object : exported(scene).findAll("object")) {
        const scenereader::Node& geometry = geometryOf(*object);
        if (geometry.type != "nurbs") {
            continue;
        }
        NurbsObject o;
        if (geometry.hasParam("Pw")) {
            const std::vector<double> pw = geometry.param("Pw").doubles();
            o.points = pw.size() / 4;
            o.first.assign(pw.begin(), pw.begin() + 4);
        }
        o.loops = trimLoops(geometry).size();
        found.push_back(o);
    }
    return found;
}

// Two unit squares side by side at z = 0 (ids 1, 2) and one above (id 3).
const std::string kSquares = planeXml(1, 0, 0, 1, 1) + planeXml(2, 1, 0, 2, 1) + planeXml(3, 0, 0, 1, 1, 5);

TEST(NurbsSurfaces, EachSurfaceGetsItsPatchAndItsLoopWithTheConversionOptions)
{
    GeometryExport run(partXml(kSquares));
    const scenereader::Scene scene = run.run();
    const std::vector<NurbsObject> found = nurbsObjects(scene);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(found[1].first, (std::vector<double>{1, 0, 0, 1}));
    EXPECT_EQ(found[2].first, (std::vector<double>{0, 0, 5, 1}));
    for (const NurbsObject& o : found) {
        EXPECT_EQ(o.points, 4u);
        EXPECT_EQ(o.loops, 1u);
    }
    const sim::InterfaceArea& area = run.hostModel().area<sim::InterfaceArea>();
    EXPECT_EQ(area.conversions, 1);
    EXPECT_EQ(area.lastOptions.flags, 3u);
    EXPECT_EQ(area.lastOptions.parameter1, 2);
    EXPECT_EQ(area.lastOptions.parameter2, 2);
    EXPECT_EQ(run.callCount("ProIntfDataAlloc"), 1);
    EXPECT_EQ(run.callCount("ProIntfDataFree"), 1);
    run.expectClean();
}

TEST(NurbsSurfaces, WithoutNurbsOrWithAFailedConversionNoNurbsObjectIsWritten)
{
    {
        GeometryExport run(partXml(kSquares));
        run.plugin().setIncludeNURBS(false);
        EXPECT_TRUE(nurbsObjects(run.run()).empty());
        EXPECT_EQ(run.callCount("ProIntfDataAlloc"), 0);
        run.expectClean();
    }
    {
        GeometryExport run(partXml(kSquares + "<interface_data fail=\"1\"/>"));
        const scenereader::Scene scene = run.run();
        EXPECT_TRUE(nurbsObjects(scene).empty());
        // The triangles are unaffected and the data still goes back.
        EXPECT_EQ(exported(scene).findAll("object").size(), 1u);
        EXPECT_EQ(run.callCount("ProIntfDataFree"), 1);
        run.expectClean();
    }
}

// Quilt records stay until the interface data goes: every patch is read
// first, and the quilts are released right before the data.
TEST(NurbsSurfaces, QuiltRecordsAreReleasedTogetherWithTheInterfaceData)
{
    GeometryExport run(
        partXml(planeXml(1, 0, 0, 1, 1) + "<quilt id=\"1\" feature=\"1\">" + planeXml(2, 1, 0, 2, 1) + "</quilt>"));
    run.keepCallOrder();
    const scenereader::Scene scene = run.run();
    EXPECT_EQ(nurbsObjects(scene).size(), 2u);
    const std::vector<std::string> calls = run.calls();
    const auto lastPatch = std::find(calls.rbegin(), calls.rend(), "ProBsplinesrfdataGet");
    const auto quiltFree = std::find(calls.begin(), calls.end(), "ProQuiltdataMemoryFree");
    ASSERT_NE(quiltFree, calls.end());
    EXPECT_GT(quiltFree - calls.begin(), calls.rend() - lastPatch - 1);
    EXPECT_EQ(*(quiltFree + 1), "ProIntfDataFree");
    run.expectClean();
}

// Two interface surfaces with one surface's id: both, the direct ones first,
// then those through quilts.
TEST(NurbsSurfaces, SurfacesByIdComeDirectlyThenThroughQuilts)
{
    GeometryExport run(partXml(kSquares + "<interface_surface surface=\"1\" listed=\"quilt\"/>"
                                          "<interface_surface surface=\"3\" id=\"1\"/>"));
    const std::vector<NurbsObject> found = nurbsObjects(run.run());
    // Surface 1's objects: the patch of 3 (listed directly with id 1), then its own (in a quilt).
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, (std::vector<double>{0, 0, 5, 1}));
    EXPECT_EQ(found[1].first, (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(found[2].first, (std::vector<double>{1, 0, 0, 1}));
    // Each object of surface 1 carries surface 1's loop.
    EXPECT_EQ(found[0].loops, 1u);
    run.expectClean();
}

// An interface surface whose id is no exported surface's goes to the first
// surface in visit order one of whose contours holds all edge ids of one of
// its contours; sharing no whole contour, it is not exported.
TEST(NurbsSurfaces, UnmatchedSurfacesAreAssignedByTheirContours)
{
    // Its own surface matches it.
    {
        GeometryExport run(partXml(kSquares + "<interface_surface surface=\"2\" id=\"902\"/>"));
        const std::vector<NurbsObject> found = nurbsObjects(run.run());
        ASSERT_EQ(found.size(), 3u);
        EXPECT_EQ(found[1].first, (std::vector<double>{1, 0, 0, 1}));
        run.expectClean();
    }
    // A plate with a hole, its wall first in visit order: the plate's hole
    // contour lies in the wall's contour, so the wall takes the plate's patch.
    {
        GeometryExport run(partXml("<surface id=\"7\" feature=\"1\" shape=\"cylinder\" origin=\"30 20 0\" "
                                   "radius=\"8\" v_range=\"0 6\"/>" +
                                   planeXml(1, 0, 0, 60, 40, 6) +
                                   "<hole surface=\"1\" center=\"30 20\" radius=\"8\"/>"
                                   "<interface_surface surface=\"1\" id=\"901\"/>"));
        const std::vector<NurbsObject> found = nurbsObjects(run.run());
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].points, 18u);  // the wall's own patch
        EXPECT_EQ(found[1].points, 4u);   // the plate's, with the wall's loop
        EXPECT_EQ(found[1].loops, 1u);
        run.expectClean();
    }
    // An inactive surface's patch shares no whole contour with the exported one.
    {
        GeometryExport run(
            partXml(planeXml(1, 0, 0, 1, 1) + planeXml(2, 1, 0, 2, 1, 0, "feature=\"1\" inactive=\"1\"")));
        const std::vector<NurbsObject> found = nurbsObjects(run.run());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].first, (std::vector<double>{0, 0, 0, 1}));
        run.expectClean();
    }
}

// A patch whose counts do not add up writes nothing of itself, but its trims
// still go out; edges whose curves are no B-splines add nothing, and a loop
// left without any curve is dropped whole.
TEST(NurbsSurfaces, BrokenPatchesAndCurvesLeaveOnlyWhatIsSound)
{
    GeometryExport run(partXml(kSquares + "<interface_surface surface=\"1\" points=\"short\"/>"
                                          "<interface_surface surface=\"2\" curves=\"line\"/>"));
    const scenereader::Scene scene = run.run();
    std::vector<const scenereader::Node*> nurbs;
    for (const scenereader::Node* object : exported(scene).findAll("object")) {
        if (geometryOf(*object).type == "nurbs") {
            nurbs.push_back(&geometryOf(*object));
        }
    }
    ASSERT_EQ(nurbs.size(), 3u);
    // Surface 1: no patch parameters, its loop all the same (one of its sides
    // is shared with surface 2, whose side of it is a line: surface 1 keeps
    // its own B-spline side).
    EXPECT_FALSE(nurbs[0]->hasParam("Pw"));
    EXPECT_FALSE(nurbs[0]->hasParam("umin"));
    ASSERT_EQ(trimLoops(*nurbs[0]).size(), 1u);
    EXPECT_EQ(trimLoops(*nurbs[0])[0].curves.size(), 4u);
    // Surface 2: its patch, and no loop at all: all its curves are lines.
    EXPECT_TRUE(nurbs[1]->hasParam("Pw"));
    EXPECT_FALSE(nurbs[1]->hasParam("trim_nedges"));
    EXPECT_TRUE(trimLoops(*nurbs[2]).size() == 1u);
    run.expectClean();
}

}  // namespace

namespace {

using namespace geometrytest;
using namespace nurbstest;

// The contour and edge visit actions run behind the guard: a host function
// raising inside them stops that action only, and every record still goes back.
// An exception inside the contour or edge visit fails the request: the
// contour visit stops at its next action and no NURBS object is begun after
// it; nothing reaches the host and every curve goes back.
TEST(NurbsSurfaces, AnExceptionInTheContourOrEdgeVisitFailsTheRequest)
{
    // The host function that raises, and the contour visits begun: the one
    // it raised in is the last (the first surface's edges need no new array).
    const std::pair<const char*, int> cases[] = {
        {"ProContourTraversalGet", 1}, {"ProContourEdgeVisit", 1}, {"ProEdgeIdGet", 1},      {"ProIntfDataEdgeGet", 1},
        {"ProEdgedataGet", 1},         {"ProCurvedataTypeGet", 1}, {"ProBsplinedataGet", 1}, {"ProArrayAlloc", 2}};
    for (const auto& [raising, contourVisits] : cases) {
        SCOPED_TRACE(raising);
        GeometryExport run(partXml(kSquares));
        run.host.state.throwingInCallbacks.insert(raising);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(run.runFailing());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("stopped the request"), std::string::npos);
        EXPECT_EQ(run.callCount("ProSurfaceContourVisit"), contourVisits);
        run.expectClean();
    }
}

// Every record goes back through the guarded release, also from the owners
// written by hand (curve lists, the contour visit's data, the model's
// interface data with its quilt records): inside an assembly's component
// visit, where a part's surfaces are written, a release that raises is
// dropped and the scene comes out as if it had been taken.
TEST(NurbsSurfaces, AReleaseThatRaisesInsideAVisitIsDroppedAndTheSceneIsTheSame)
{
    const std::string xml =
        partXml(planeXml(1, 0, 0, 1, 1) + "<quilt id=\"1\" feature=\"1\">" + planeXml(2, 1, 0, 2, 1) + "</quilt>");
    std::string expected;
    {
        GeometryExport clean(xml);
        EXPECT_EQ(nurbsObjects(clean.run()).size(), 2u);
        expected = clean.bytes;
    }
    for (const char* raising : {"ProCurvedataMemoryFree", "ProQuiltdataMemoryFree", "ProIntfDataFree"}) {
        SCOPED_TRACE(raising);
        GeometryExport run(xml);
        run.host.state.throwingInCallbacks.insert(raising);
        {
            const sim::CallbackScope insideAComponentVisit(run.host.state);
            run.run();
        }
        EXPECT_EQ(run.bytes, expected);
        EXPECT_GT(run.callCount(raising), 0);
        EXPECT_TRUE(run.host.state.errors.empty());
    }
}

// When the host takes no new curve (no reversed copy, no bridge), the edges
// that needed one are left out and the arrays still agree.
TEST(NurbsSurfaces, CurvesTheHostRefusesAreLeftOut)
{
    GeometryExport run(readFile(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/holed_plate.xml"));
    run.host.state.failures.insert({"ProBsplinedataInit", ""});
    const scenereader::Scene scene = run.run();
    std::size_t curves = 0, edges = 0;
    for (const scenereader::Node* object : exported(scene).findAll("object")) {
        if (geometryOf(*object).type == "nurbs") {
            for (const TrimLoop& loop : trimLoops(geometryOf(*object))) {
                curves += loop.curves.size();
            }
        }
    }
    for (const auto& surface : sim::modelTopology(run.hostModel()).contours) {
        for (const auto& contour : surface.second) {
            edges += contour->edges.size();
        }
    }
    EXPECT_GT(curves, 0u);
    EXPECT_LT(curves, edges);
    run.expectClean();
}

}  // namespace
