// Tessellation of a surface against the simulated host: the chord height
// from the model's size and the quality, the retry passes (seen in the
// heights the host was asked for), the quality the passes start from, and
// how each surface's mesh joins its material group's object.
#include "geometry_test_support.h"
#include "geometry/surface_tessellation.h"

#include "host/pro_toolkit.h"

#include <cmath>
#include <limits>

namespace {

using namespace geometrytest;

// A 30 x 40 rectangle: the model's outline has the diagonal 50.
const std::string kRectangle = planeXml(1, 0, 0, 30, 40);

// The chord height the plug-in asks for at quality q, as the settings
// dialog's quality maps to it: a share of the model's size.
double chordHeight(double size, double q)
{
    const double s = size * 0.01;
    const double b = q < 1e-6 ? 0.0 : std::log(q) * 0.2 + 1.0;
    return s * 0.05 - b * (s * 0.05 - s * 1e-5);
}

// The chord height the host records for one tessellation at quality q.
double askedHeight(GeometryExport& run, double q)
{
    const TessellationInput input = makeTessellationInput(run.model(), q);
    ProTessellation tessellation = nullptr;
    auto surface = reinterpret_cast<ProSurface>(run.geometry().surfaces.at(0).get());
    EXPECT_EQ(ProSurfaceTessellationGet(surface, input.get(), &tessellation), PRO_TK_NO_ERROR);
    (void)ProTessellationFree(tessellation);
    return run.geometry().requests.back().chordHeight;
}

TEST(SurfaceTessellation, ChordHeightFollowsTheModelsSizeAndTheQuality)
{
    GeometryExport run(partXml(kRectangle));
    EXPECT_DOUBLE_EQ(modelSize(run.model()), 50.0);
    struct Case {
        double quality;
        double shareOfSize;  // the chord height divided by the model's size
        double tolerance;
    };
    const Case cases[] = {
        {1.0, 1e-7, 1e-12},     {0.2, 0.000161, 1e-6},
        {0.5, 0.0000694, 1e-7}, {0.0, 0.0005, 1e-12},   // below 1e-6: b = 0
        {1e-7, 0.0005, 1e-12},  {1e-6, 0.00138, 1e-5},  // the curve jumps at 1e-6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_NEAR(askedHeight(run, c.quality) / 50.0, c.shareOfSize, c.tolerance);
    }
    run.expectClean();
}

TEST(SurfaceTessellation, AModelWhoseOutlineCannotBeReadHasSizeOne)
{
    GeometryExport run(partXml(kRectangle));
    run.host.state.failures.insert({"ProSolidOutlineGet", ""});
    EXPECT_EQ(modelSize(run.model()), 1.0);
    EXPECT_NEAR(askedHeight(run, 0.2), 0.000161, 1e-6);
    run.expectClean();
}

// An input the host cannot allocate is never set nor given to it: every
// attempt fails on the plug-in's side, and the surface gives no triangles.
TEST(SurfaceTessellation, AnInputTheHostCannotAllocateNeverReachesTheHost)
{
    GeometryExport run(partXml(planeXml(1, 0, 0, 30, 40)));
    run.host.state.failures.insert({"ProSurfacetessellationinputAlloc", ""});
    EXPECT_TRUE(objects(exported(run.run())).empty());
    EXPECT_GT(run.callCount("ProSurfacetessellationinputAlloc"), 1);  // the retries ask again
    for (const char* function : {"ProSurfacetessellationinputChordheightSet",
                                 "ProSurfacetessellationinputUvprojectionSet", "ProSurfaceTessellationGet"}) {
        EXPECT_EQ(run.callCount(function), 0) << function;
    }
    run.expectClean();
}

// The qualities tried, in order, for a surface the host fails at every
// height (the steps of 0.1 add up in double: 0.2 + 8 steps is just below 1).
TEST(SurfaceTessellation, RetriesUpwardsThenDownwardsInStepsOfATenth)
{
    struct Case {
        double quality;
        std::string switches;       // the surface's tessellation switches
        std::vector<double> tried;  // the qualities asked for
        bool tessellated;
    };
    const double justBelowOne = 0.9999999999999999;
    const Case cases[] = {
        {0.2, "fail_below=\"1e9\"", {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, justBelowOne, 0.1, 0.0}, false},
        {1.0, "fail_below=\"1e9\"", {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0}, false},
        {0.0, "fail_below=\"1e9\"", {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, justBelowOne}, false},
        // Coarse heights fail: the first finer quality succeeds.
        {0.2, "fail_above=\"" + std::to_string(chordHeight(50, 0.25)) + "\"", {0.2, 0.3}, true},
        // Fine heights fail: every finer quality, then the first coarser one.
        {0.2,
         "fail_below=\"" + std::to_string(chordHeight(50, 0.15)) + "\"",
         {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, justBelowOne, 0.1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quality) + " " + c.switches);
        GeometryExport run(partXml(planeXml(1, 0, 0, 30, 40, 0, "feature=\"1\" " + c.switches)));
        run.plugin().pluginSettings.tessellationQuality = c.quality;
        const scenereader::Scene scene = run.run();
        const std::vector<sim::TessellationRequest>& requests = run.geometry().requests;
        ASSERT_EQ(requests.size(), c.tried.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_NEAR(requests[i].chordHeight, chordHeight(50, c.tried[i]), 1e-12) << "attempt " << i;
        }
        // A surface that fails at every quality contributes no object; the
        // material group stays.
        EXPECT_EQ(objects(exported(scene)).size(), c.tessellated ? 1u : 0u);
        EXPECT_EQ(exported(scene).findAll("group").size(), 2u);
        run.expectClean();
    }
}

// A quality outside 0..1 (a hand-edited settings file) is used clamped, and
// one that is no number as the default 0.2, so the retry passes end; the
// setting itself stays as it was.
TEST(SurfaceTessellation, TheQualityIsClampedForTessellationOnly)
{
    struct Case {
        double stored;
        double used;
    };
    const Case cases[] = {{7.5, 1.0},
                          {-3.0, 0.0},
                          {1e300, 1.0},
                          {-1e300, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 0.2},
                          {std::numeric_limits<double>::infinity(), 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GeometryExport run(partXml(planeXml(1, 0, 0, 30, 40, 0, "feature=\"1\" fail_below=\"1e9\"")));
        run.plugin().pluginSettings.tessellationQuality = c.stored;
        run.run();
        const std::vector<sim::TessellationRequest>& requests = run.geometry().requests;
        ASSERT_EQ(requests.size(), 11u);
        EXPECT_NEAR(requests[0].chordHeight, chordHeight(50, c.used), 1e-12);
        if (std::isnan(c.stored)) {
            EXPECT_TRUE(std::isnan(run.plugin().pluginSettings.tessellationQuality));
        } else {
            EXPECT_EQ(run.plugin().pluginSettings.tessellationQuality, c.stored);
        }
        run.expectClean();
    }
}

// Each surface of a material group joins the group's one object; its
// indices start after the vertices before it.
TEST(SurfaceTessellation, SurfacesOfAGroupShareOneObjectWithShiftedIndices)
{
    GeometryExport run(partXml(planeXml(1, 0, 0, 30, 40) + cylinderXml(2, 5, 0, 10) + planeXml(3, 0, 0, 30, 40, 9)));
    const scenereader::Scene scene = run.run();
    const std::vector<const scenereader::Node*> found = objects(exported(scene));
    ASSERT_EQ(found.size(), 1u);
    const scenereader::Node& geometry = geometryOf(*found[0]);
    const std::vector<float> vertices = geometry.param("vertices").floats();
    const std::vector<int> triangles = geometry.param("triangles").ints();
    // A plane comes as one cell (4 vertices, 2 triangles); the cylinder lies between.
    ASSERT_GT(vertices.size(), 3u * 8);
    const int total = int(vertices.size() / 3);
    EXPECT_EQ(std::vector<float>(vertices.begin(), vertices.begin() + 12),
              (std::vector<float>{0, 0, 0, 0, 40, 0, 30, 0, 0, 30, 40, 0}));
    EXPECT_EQ(std::vector<float>(vertices.end() - 12, vertices.end()),
              (std::vector<float>{0, 0, 9, 0, 40, 9, 30, 0, 9, 30, 40, 9}));
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{0, 2, 3, 0, 3, 1}));
    EXPECT_EQ(std::vector<int>(triangles.end() - 6, triangles.end()),
              (std::vector<int>{total - 4, total - 2, total - 1, total - 4, total - 1, total - 3}));
    for (int index : triangles) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, total);
    }
    run.expectClean();
}

// What a surface's tessellation lacks: no facets adds nothing (the next
// surface's indices start at 0); fewer normals leave the object without
// "normals"; missing parameters become 0 0 beside the others' "uv_tex".
TEST(SurfaceTessellation, IncompleteTessellationsKeepTheObjectConsistent)
{
    struct Case {
        const char* switches;  // of the first of two rectangles
        std::size_t vertices;
        bool normals;
        std::vector<float> uv;  // empty: no "uv_tex"
    };
    const Case cases[] = {
        {"drop=\"facets\"", 4, true, {0, 0, 0, 30, 20, 0, 20, 30}},
        {"keep_normals=\"3\"", 8, false, {0, 0, 0, 30, 20, 0, 20, 30, 0, 0, 0, 30, 20, 0, 20, 30}},
        {"drop=\"normals\"", 8, false, {0, 0, 0, 30, 20, 0, 20, 30, 0, 0, 0, 30, 20, 0, 20, 30}},
        {"drop=\"params\"", 8, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 20, 0, 20, 30}},
        {"keep_params=\"1\"", 8, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 20, 0, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        GeometryExport run(partXml(planeXml(1, 0, 0, 20, 30, 0, std::string("feature=\"1\" ") + c.switches) +
                                   planeXml(2, 0, 0, 20, 30, 1)));
        const scenereader::Scene scene = run.run();
        const std::vector<const scenereader::Node*> found = objects(exported(scene));
        ASSERT_EQ(found.size(), 1u);
        const scenereader::Node& geometry = geometryOf(*found[0]);
        EXPECT_EQ(geometry.param("vertices").elementCount(), c.vertices);
        EXPECT_EQ(geometry.hasParam("normals"), c.normals);
        EXPECT_EQ(geometry.param("uv_tex").floats(), c.uv);
        const std::vector<int> triangles = geometry.param("triangles").ints();
        EXPECT_EQ(triangles.front(), 0);
        run.expectClean();
    }
    // A tessellation without parameters in an object of its own: no "uv_tex".
    GeometryExport run(partXml(planeXml(1, 0, 0, 20, 30, 0, "feature=\"1\" drop=\"params\"")));
    const scenereader::Scene scene = run.run();
    EXPECT_FALSE(geometryOf(*objects(exported(scene)).at(0)).hasParam("uv_tex"));
}

}  // namespace
