// Faceted models against the simulated host: one object for all facets of
// all facet sets, every facet with vertices of its own carrying its normal,
// no texture coordinates and no NURBS; facets the host cannot read are left
// out.
#include "geometry_test_support.h"

namespace {

using namespace geometrytest;

const std::vector<std::string> kTriangles = {"0 0 0  1 0 0  0 1 0", "1 0 0  1 1 0  0 1 0", "0 0 2  1 0 2  0 1 2"};

std::string twoSets()
{
    return facetSetXml(1, {kTriangles[0], kTriangles[1]}) + "<facet_set id=\"2\"><facet points=\"" + kTriangles[2] +
           "\" normal=\"0 0.6 0.8\"/></facet_set>";
}

TEST(FacetedModel, OneObjectOfAllFacetsEachWithItsOwnVerticesAndNormal)
{
    GeometryExport run(partXml(twoSets()));
    const scenereader::Scene scene = run.run();
    const scenereader::Node& top = exported(scene);
    ASSERT_EQ(outline(top), (std::vector<std::string>{"group node"}));
    const scenereader::Node& group = top.children[0];
    EXPECT_EQ(group.flags(), 0x400u);
    // NURBS are on, yet the object lies directly in the group.
    ASSERT_EQ(outline(group), (std::vector<std::string>{"object part"}));
    const scenereader::Node& geometry = geometryOf(group.children[0]);
    EXPECT_EQ(geometry.param("vertices").floats(),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 2, 1, 0, 2, 0, 1, 2}));
    EXPECT_EQ(geometry.param("normals").floats(),
              (std::vector<float>{0, 0, 1, 0, 0, 1,    0,    0, 1,    0,    0, 1,    0,   0,
                                  1, 0, 0, 1, 0, 0.6f, 0.8f, 0, 0.6f, 0.8f, 0, 0.6f, 0.8f}));
    EXPECT_EQ(geometry.param("triangles").ints(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(geometry.hasParam("uv_tex"));
    EXPECT_TRUE(group.hasTransform());
    run.expectClean();
}

TEST(FacetedModel, WithoutTheSendFlagNoFacetIsRead)
{
    GeometryExport run(partXml(twoSets()));
    const scenereader::Scene scene = run.run(PlacementMatrix::identity(), false);
    const scenereader::Node& group = exported(scene).children.at(0);
    EXPECT_TRUE(group.children.empty());
    EXPECT_FALSE(group.flags().has_value());
    EXPECT_TRUE(group.hasTransform());
    EXPECT_EQ(run.callCount("ProFacetVerticesGet"), 0);
    EXPECT_EQ(run.callCount("ProFacetNormalGet"), 0);
    EXPECT_EQ(run.callCount("ProSurfaceAppearancepropsGet"), 0);
    run.expectClean();
}

// A facet whose vertices, one of whose points, or whose normal the host
// cannot give is left out; the vertices obtained go back all the same.
TEST(FacetedModel, AFacetThatCannotBeReadIsLeftOut)
{
    for (const char* query : {"ProFacetVerticesGet", "ProFacetvertexPointGet", "ProFacetNormalGet"}) {
        SCOPED_TRACE(query);
        GeometryExport run(partXml(twoSets()));
        run.host.state.failures.insert({query, "part:1:1"});  // the second facet of set 1
        const scenereader::Scene scene = run.run();
        const scenereader::Node& geometry = geometryOf(*objects(exported(scene)).at(0));
        EXPECT_EQ(geometry.param("vertices").floats(),
                  (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 1, 0, 2, 0, 1, 2}));
        EXPECT_EQ(geometry.param("triangles").ints(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        run.expectClean();
    }
    // Nothing readable: no object, the group stays.
    GeometryExport run(partXml(twoSets()));
    run.host.state.failures.insert({"ProFacetNormalGet", ""});
    const scenereader::Scene scene = run.run();
    EXPECT_EQ(outline(exported(scene)), (std::vector<std::string>{"group node"}));
    EXPECT_TRUE(objects(exported(scene)).empty());
    run.expectClean();
}

}  // namespace
