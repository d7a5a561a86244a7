// Trim loops on host curve records: chaining by end and start points,
// bridging chains, orientation from the contour's traversal, reversing a
// B-spline, appending a loop to the trim buffers and writing them, and that
// every curve record and array goes back to the host.
#include "core/creo_plugin.h"
#include "nurbs_test_support.h"
#include "core/trim_buffers.h"
#include "nurbs/trim_loops.h"

namespace {

using namespace geometrytest;
using namespace nurbstest;

typedef std::vector<std::array<double, 2>> Points;

// A host to hold the curve records; clean at the end.
class TrimLoopsTest : public testing::Test {
protected:
    TrimLoopsTest() : run(partXml(planeXml(1, 0, 0, 1, 1))) {}
    ~TrimLoopsTest() override { run.expectClean(); }

    GeometryExport run;
};

// The unit square's sides counter-clockwise from (0, 0).
std::vector<ProCurvedata*> square() { return {line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)}; }

TEST_F(TrimLoopsTest, AClosedContourOutOfOrderBecomesOneChainWithoutABridge)
{
    std::vector<ProCurvedata*> sides = square();
    CurveList collected = {sides[2], sides[0], sides[3], sides[1]};
    CurveList loop = chainContourEdges(collected);
    EXPECT_TRUE(collected.empty());
    ASSERT_EQ(loop.size(), 4u);
    // Each curve's end meets the next one's start, round the loop.
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const ReadCurve a = readCurve(loop[k]);
        const ReadCurve b = readCurve(loop[(k + 1) % loop.size()]);
        EXPECT_EQ(a.points.back(), b.points.front()) << k;
    }
    release(loop);
}

TEST_F(TrimLoopsTest, TwoChainsAreBridgedEndToStartBothWays)
{
    // A: (0,0)-(1,0)-(1,1); B: (5,5)-(6,5), collected with B in between.
    CurveList collected = {line(1, 0, 1, 1), line(5, 5, 6, 5), line(0, 0, 1, 0)};
    CurveList loop = chainContourEdges(collected);
    // A, a segment from A's end to B's start, B, a segment from B's end to A's start.
    EXPECT_EQ(starts(loop), (Points{{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}}));
    ASSERT_EQ(loop.size(), 5u);
    const ReadCurve segment = readCurve(loop[2]);
    EXPECT_EQ(segment.degree, 1);
    EXPECT_EQ(segment.knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_TRUE(segment.weights.empty());
    EXPECT_EQ(segment.points, (std::vector<Xyz>{{1, 1, 0}, {5, 5, 0}}));
    EXPECT_EQ(readCurve(loop[4]).points, (std::vector<Xyz>{{6, 5, 0}, {0, 0, 0}}));
    release(loop);
}

TEST_F(TrimLoopsTest, ASingleOpenChainGetsNoSegment)
{
    CurveList collected = {line(1, 0, 2, 0), line(0, 0, 1, 0)};
    CurveList loop = chainContourEdges(collected);
    EXPECT_EQ(starts(loop), (Points{{0, 0}, {1, 0}}));
    release(loop);
}

// Points meet only when closer than 1e-10 in u and in v.
TEST_F(TrimLoopsTest, PointsMeetWhenCloserThanTheToleranceInBothDirections)
{
    struct Case {
        double du, dv;
        std::size_t chains;
    };
    for (const Case& c :
         {Case{0.0, 0.0, 1}, Case{5e-11, -5e-11, 1}, Case{1e-10, 0.0, 2}, Case{0.0, -1e-10, 2}, Case{2e-10, 0.0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.du << " " << c.dv);
        CurveList collected = {line(0, -1, 0, 0), line(c.du, c.dv, 0, 1)};
        CurveList first = chainEdgeRun(collected);
        EXPECT_EQ(first.size(), 3 - c.chains);
        EXPECT_EQ(collected.size(), c.chains - 1);
        release(first);
        release(collected);
    }
}

TEST_F(TrimLoopsTest, ReversingMirrorsTheKnotSpacingsAndReversesPointsAndWeights)
{
    ProCurvedata* source =
        makeCurve(2, {0, 0, 0, 1, 3, 3, 3}, {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {1, 0.5, 0.25, 2});
    ProCurvedata* reversed = nullptr;
    ASSERT_EQ(ProCurvedataAlloc(&reversed), 0);
    ASSERT_TRUE(reverseBsplineCurve(source, reversed));
    const ReadCurve read = readCurve(reversed);
    EXPECT_EQ(read.degree, 2);
    EXPECT_EQ(read.knots, (std::vector<double>{0, 0, 0, 2, 3, 3, 3}));
    EXPECT_EQ(read.points, (std::vector<Xyz>{{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, 0, 0}}));
    EXPECT_EQ(read.weights, (std::vector<double>{2, 0.25, 0.5, 1}));
    (void)ProCurvedataMemoryFree(source);
    (void)ProCurvedataMemoryFree(reversed);
}

TEST_F(TrimLoopsTest, ReversingACurveThatCannotBeReadReportsFailure)
{
    ProCurvedata* empty = nullptr;
    ProCurvedata* reversed = nullptr;
    ASSERT_EQ(ProCurvedataAlloc(&empty), 0);
    ASSERT_EQ(ProCurvedataAlloc(&reversed), 0);
    EXPECT_FALSE(reverseBsplineCurve(empty, reversed));
    int type = -1;
    EXPECT_EQ(ProCurvedataTypeGet(reversed, &type), 0);
    EXPECT_EQ(type, PRO_CURVE_TYPE_NONE);
    (void)ProCurvedataMemoryFree(empty);
    (void)ProCurvedataMemoryFree(reversed);
}

// The square (0,0) (1,0) (1,1) (0,1) runs counter-clockwise: kept for
// traversal 1 (and any other), reversed for -1; the clockwise square the other way.
TEST_F(TrimLoopsTest, OrientationFollowsTheTraversal)
{
    struct Case {
        bool clockwise;
        int traversal;
        bool reversed;
    };
    for (const Case& c : {Case{false, 1, false}, Case{false, -1, true}, Case{false, 0, false}, Case{true, 1, true},
                          Case{true, -1, false}, Case{true, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.clockwise << " " << c.traversal);
        CurveList loop =
            c.clockwise ? CurveList{line(0, 0, 0, 1), line(0, 1, 1, 1), line(1, 1, 1, 0), line(1, 0, 0, 0)} : square();
        const Points before = starts(loop);
        ASSERT_TRUE(orientTrimLoop(loop, c.traversal));
        if (!c.reversed) {
            EXPECT_EQ(starts(loop), before);
        } else {
            // Curves in reverse order, each running the other way: the
            // reversed loop starts where the last curve ended.
            ASSERT_EQ(loop.size(), 4u);
            EXPECT_EQ(starts(loop), (Points{before[0], before[3], before[2], before[1]}));
            EXPECT_EQ(readCurve(loop[0]).points.back()[0], before[3][0]);
            EXPECT_EQ(readCurve(loop[0]).points.back()[1], before[3][1]);
        }
        release(loop);
    }
}

TEST_F(TrimLoopsTest, ALoopWithoutPolygonPointsIsNotOriented)
{
    CurveList empty;
    EXPECT_FALSE(orientTrimLoop(empty, 1));
    CurveList single = {makeCurve(0, {0, 1}, {{0.5, 0.5, 0}})};
    EXPECT_FALSE(orientTrimLoop(single, -1));
    EXPECT_EQ(single.size(), 1u);
    release(single);
}

TEST_F(TrimLoopsTest, AppendingALoopFillsTheEightArraysConsistently)
{
    TrimBuffers buffers;
    for (int traversal : {1, -1, 0}) {
        CurveList loop = {makeCurve(2, {0, 0, 0, 2, 2, 2}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {1, 0.5, 1}),
                          line(1, 1, 0, 0)};
        appendTrimLoop(buffers, loop, traversal);
        EXPECT_TRUE(loop.empty());
    }
    EXPECT_EQ(buffers.trim_nedges, (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(buffers.trim_inside, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(buffers.edge_order, (std::vector<int32_t>{3, 2, 3, 2, 3, 2}));
    EXPECT_EQ(buffers.edge_nknots, (std::vector<int32_t>{6, 4, 6, 4, 6, 4}));
    EXPECT_EQ(buffers.edge_min, (std::vector<double>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buffers.edge_max, (std::vector<double>{2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(buffers.edge_knot.size(), 30u);
    // u, v and the weight per point; 1 for the line, which has no weights.
    const std::vector<double> first(buffers.edge_uvw.begin(), buffers.edge_uvw.begin() + 15);
    EXPECT_EQ(first, (std::vector<double>{0, 0, 1, 1, 0, 0.5, 1, 1, 1, 1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(buffers.edge_uvw.size(), 45u);
}

TEST_F(TrimLoopsTest, WriteTrimDataWritesTheEightArraysOrNothing)
{
    CreoPlugin& plugin = run.plugin();
    plugin.trimBuffers.clear();
    CurveList loop = {line(0, 0, 1, 0), line(1, 0, 0, 0)};
    appendTrimLoop(plugin.trimBuffers, loop, -1);

    const std::string path = run.folder / "trims.zvs";
    for (bool empty : {false, true}) {
        if (empty) {
            plugin.trimBuffers.clear();
        }
        {
            tnx::LightFileFactory factory(path);
            tnx::tnxSceneapi_oo client(factory);
            plugin.requestClient = &client;
            client.sceneInterface()->beginObject("o", true);
            client.sceneInterface()->beginGeometry("nurbs");
            writeTrimData(plugin);
            client.sceneInterface()->endGeometry();
            client.sceneInterface()->endObject();
            plugin.requestClient = nullptr;
            factory.closeScene();
        }
        const scenereader::Scene scene = scenereader::parseFile(path);
        const scenereader::Node& geometry = scene.find("object", "o")->child("geometry");
        std::vector<std::string> names;
        for (const scenereader::Param& p : geometry.params) {
            names.push_back(p.name);
        }
        if (empty) {
            EXPECT_TRUE(names.empty());
            continue;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"trim_nedges", "trim_inside", "edge_order", "edge_nknots",
                                                   "edge_min", "edge_max", "edge_knot", "edge_uvw"}));
        EXPECT_EQ(geometry.param("trim_inside").ints(), (std::vector<int>{0}));
        EXPECT_EQ(geometry.param("edge_uvw").elementCount(), 12u);  // doubles, three per point
        EXPECT_EQ(trimLoops(geometry).size(), 1u);
    }
}

}  // namespace
