// The geometry export of one model (exportModelGeometry) against the
// simulated host: the groups and objects it writes with NURBS on and off and
// without the send flag, which surfaces and quilts the filters keep, facet
// sets beside the surfaces, and that nothing escapes to the host.
#include "geometry_test_support.h"
#include "placement_test_support.h"

#include <cmath>

namespace {

using namespace geometrytest;

// Two 10 x 10 squares and a cylinder; the model is named "part", its node "node".
const std::string kBody = planeXml(1, 0, 0, 10, 10) + planeXml(2, 0, 0, 10, 10, 5) + cylinderXml(3, 2, 0, 4);

using placementtest::translation;

TEST(ModelGeometry, WritesTheModelGroupWithAMaterialGroupPerMaterialThenItsTransform)
{
    GeometryExport run(partXml(kBody));
    const scenereader::Scene scene = run.run(translation(1, 2, 3));
    const scenereader::Node& top = exported(scene);

    // The group carries the node's name; inside it the material group and
    // the object carry the model's own name.
    ASSERT_EQ(outline(top), (std::vector<std::string>{"group node"}));
    const scenereader::Node& group = top.children[0];
    EXPECT_EQ(group.flags(), 0x400u);
    ASSERT_EQ(outline(group), (std::vector<std::string>{"group part"}));
    const scenereader::Node& material = group.children[0];
    EXPECT_EQ(material.flags(), 0x10400u);
    // A NURBS object per surface first, then the group's triangle object.
    ASSERT_EQ(outline(material),
              (std::vector<std::string>{"object part", "object part", "object part", "object part"}));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(geometryOf(material.children[k]).type, "nurbs");
    }
    ASSERT_TRUE(group.hasTransform());
    EXPECT_EQ(group.transform(), (std::array<double, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    // The transform is the group's last statement.
    const scenereader::Param* transform = group.findParam("transform");
    ASSERT_NE(transform, nullptr);
    EXPECT_GT(transform->seq, material.seq);

    // One object for the three surfaces, which share the default material.
    const scenereader::Node& geometry = geometryOf(material.child("object", 3));
    EXPECT_EQ(geometry.type, "triangles");
    const std::size_t vertices = geometry.param("vertices").elementCount();
    EXPECT_EQ(geometry.param("normals").elementCount(), vertices);
    EXPECT_EQ(geometry.param("uv_tex").elementCount(), 2 * vertices);
    EXPECT_NE(geometry.param("vertices").encoding, 0);  // a binary block
    EXPECT_EQ(run.tessellatedSurfaces(), (std::vector<int>{1, 2, 3}));
    run.expectClean();
}

TEST(ModelGeometry, WithoutNurbsTheObjectsLieInTheModelGroup)
{
    GeometryExport run(partXml(kBody));
    run.plugin().setIncludeNURBS(false);
    const scenereader::Scene scene = run.run();
    const scenereader::Node& group = exported(scene).children.at(0);
    EXPECT_EQ(group.flags(), 0x400u);
    EXPECT_EQ(outline(group), (std::vector<std::string>{"object part"}));
    run.expectClean();
}

TEST(ModelGeometry, WithoutTheSendFlagTheVisitsRunButOnlyGroupAndTransformAreWritten)
{
    GeometryExport run(partXml(kBody + facetSetXml(1, {"0 0 0 1 0 0 0 1 0"})));
    const scenereader::Scene scene = run.run(translation(4, 5, 6), false);
    const scenereader::Node& top = exported(scene);
    ASSERT_EQ(outline(top), (std::vector<std::string>{"group node", "group node"}));
    for (const scenereader::Node& group : top.children) {
        EXPECT_FALSE(group.flags().has_value());
        EXPECT_TRUE(group.children.empty());
        EXPECT_EQ(group.transform()[12], 4.0);
    }
    // The visits and filters ran; nothing was tessellated, no appearance and
    // no facet was read.
    for (const char* asked : {"ProSolidSurfaceVisit", "ProGeomitemFeatureGet", "ProSolidQuiltVisit",
                              "ProSolidFacetsetVisit", "ProFacetsetFacetVisit"}) {
        EXPECT_GT(run.callCount(asked), 0) << asked;
    }
    for (const char* never :
         {"ProSurfaceTessellationGet", "ProSurfacetessellationinputAlloc", "ProSurfaceAppearancepropsGet",
          "ProFacetVerticesGet", "ProFacetNormalGet", "ProMdlToModelitem"}) {
        EXPECT_EQ(run.callCount(never), 0) << never;
    }
    run.expectClean();
}

TEST(ModelGeometry, AModelWithoutSurfacesOrFacetsWritesNothing)
{
    GeometryExport run(
        partXml(planeXml(1, 0, 0, 1, 1, 0, "feature=\"2\"") + "<feature id=\"2\" type=\"917\" status=\"1\"/>"));
    const scenereader::Scene scene = run.run();
    EXPECT_TRUE(exported(scene).children.empty());
    run.expectClean();
}

TEST(ModelGeometry, SurfacesAndFacetsGiveTwoGroupsOfTheNodeNameTheSurfacesFirst)
{
    GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1) + facetSetXml(1, {"0 0 0 1 0 0 0 1 0"})));
    const scenereader::Scene scene = run.run();
    const scenereader::Node& top = exported(scene);
    ASSERT_EQ(outline(top), (std::vector<std::string>{"group node", "group node"}));
    EXPECT_EQ(outline(top.children[0]), (std::vector<std::string>{"group part"}));   // the material group
    EXPECT_EQ(outline(top.children[1]), (std::vector<std::string>{"object part"}));  // facets: no NURBS group
    run.expectClean();
}

// Which surfaces the filters keep: a table of surfaces and quilts, each with
// the one property that should keep it out or in.
TEST(ModelGeometry, FiltersKeepActiveVisibleSurfacesAndQuilts)
{
    const std::string features = "<layer name=\"OFF\" display=\"hidden\"/>"
                                 "<feature id=\"2\" type=\"917\" status=\"suppressed\"/>"
                                 "<feature id=\"3\" type=\"thread\"/>"
                                 "<feature id=\"4\" type=\"917\" layer_status=\"0\"/>"
                                 "<feature id=\"5\" type=\"917\"/>"
                                 "<feature id=\"6\" type=\"917\"/>";
    auto quiltXml = [](int id, int feature, const std::string& attributes, int surfaceId) {
        return "<quilt id=\"" + std::to_string(id) + "\" feature=\"" + std::to_string(feature) + "\" " + attributes +
               ">" + planeXml(surfaceId, 0, 0, 1, 1, surfaceId) + "</quilt>";
    };
    const std::string body = features + planeXml(1, 0, 0, 1, 1) +                          // kept
                             planeXml(2, 0, 0, 1, 1, 0, "feature=\"2\"") +                 // suppressed feature
                             planeXml(3, 0, 0, 1, 1, 0, "feature=\"3\"") +                 // thread feature
                             planeXml(4, 0, 0, 1, 1, 0, "feature=\"1\" inactive=\"1\"") +  // inactive
                             planeXml(5, 0, 0, 1, 1, 0, "feature=\"4\"") +  // a surface's feature layer: not asked
                             quiltXml(1, 1, "", 11) +                       // kept
                             quiltXml(2, 1, "hidden=\"1\"", 12) +           // hidden quilt
                             quiltXml(3, 5, "feature_hidden=\"1\"", 13) +   // hidden feature
                             quiltXml(4, 1, "backup=\"1\"", 14) +           // backup geometry
                             quiltXml(5, 1, "layer_status=\"0\"", 15) +     // the quilt's layer status
                             quiltXml(6, 4, "", 16) +                       // its feature's layer status
                             quiltXml(7, 1, "inactive=\"1\"", 17) +         // inactive quilt
                             quiltXml(8, 2, "", 18) +                       // suppressed feature
                             quiltXml(9, 3, "", 19) +                       // thread feature
                             quiltXml(10, 6, "layers=\"OFF\"", 20);         // a layer's display: not asked
    GeometryExport run(partXml(body));
    run.run();
    EXPECT_EQ(run.tessellatedSurfaces(), (std::vector<int>{1, 5, 11, 20}));
    run.expectClean();
}

// A filter query that fails keeps the surface or quilt, as the starting
// values of the queries do; a quilt's backup flag starts false.
TEST(ModelGeometry, AFailedFilterQueryKeepsTheItem)
{
    const char* queries[] = {"ProSurfaceToGeomitem", "ProQuiltToGeomitem",       "ProGeomitemFeatureGet",
                             "ProFeatureStatusGet",  "ProFeatureTypeGet",        "ProGeomitemIsInactive",
                             "ProModelitemIsHidden", "ProQuiltIsBackupgeometry", "ProQuiltIdGet",
                             "ProLayerItemInit",     "ProLayeritemStatusGet"};
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1) + "<quilt id=\"1\" feature=\"1\">" +
                                   planeXml(2, 0, 0, 1, 1, 1) + "</quilt>"));
        run.host.state.failures.insert({query, ""});
        run.run();
        EXPECT_EQ(run.tessellatedSurfaces(), (std::vector<int>{1, 2}));
    }
    // Without the backup query at all (an older host), every quilt is kept.
    GeometryExport run(partXml("<quilt id=\"1\" feature=\"1\" backup=\"1\">" + planeXml(2, 0, 0, 1, 1) + "</quilt>"));
    run.host.state.table.remove("ProQuiltIsBackupgeometry_v");
    run.run();
    EXPECT_EQ(run.tessellatedSurfaces(), (std::vector<int>{2}));
}

// Every visit callback runs behind the guard: a host function that raises
// inside it stops that callback only; nothing reaches the host.
// An exception inside any visit callback fails the request: it is told, no
// visit goes on past its next action, no later visit starts and nothing is
// tessellated; nothing reaches the host and nothing it handed out is left.
TEST(ModelGeometry, AnExceptionInAVisitCallbackFailsTheRequest)
{
    struct Case {
        const char* raising;    // the host function that raises inside callbacks
        const char* lastVisit;  // the last visit the export starts
        int actions;            // calls of that visit's callbacks' host function
    };
    const Case cases[] = {
        {"ProSurfaceToGeomitem", "ProSolidSurfaceVisit", 1},    // the surface filter
        {"ProQuiltToGeomitem", "ProSolidQuiltVisit", 1},        // the quilt filter
        {"ProSurfaceIdGet", "ProSolidSurfaceVisit", 1},         // the surface action
        {"ProQuiltSurfaceVisit", "ProSolidQuiltVisit", 1},      // the quilt action
        {"ProFacetsetFacetVisit", "ProSolidFacetsetVisit", 1},  // the facet-set action
    };
    const char* const visits[] = {"ProSolidSurfaceVisit", "ProSolidQuiltVisit", "ProSolidFacetsetVisit"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raising);
        GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1) + planeXml(3, 0, 0, 1, 1) +
                                   "<quilt id=\"1\" feature=\"1\">" + planeXml(2, 0, 0, 1, 1, 1) +
                                   planeXml(4, 0, 0, 1, 1, 1) + "</quilt>" + facetSetXml(1, {"0 0 0 1 0 0 0 1 0"}) +
                                   facetSetXml(2, {"0 0 0 1 0 0 0 1 0"})));
        run.host.state.throwingInCallbacks.insert(c.raising);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(run.runFailing());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("raised inside a callback"), std::string::npos);
        EXPECT_NE(printed.find("stopped the request"), std::string::npos);
        EXPECT_EQ(run.tessellatedSurfaces(), std::vector<int>{});
        EXPECT_EQ(run.callCount(c.raising), c.actions);  // the visit stopped at the first one
        bool started = true;
        for (const char* visit : visits) {
            EXPECT_EQ(run.callCount(visit), started ? 1 : 0) << visit;
            started = started && std::string(visit) != c.lastVisit;
        }
        run.expectClean();
    }
}

// Surfaces are grouped by material record: equal records share one object,
// a texture path alone splits them, and the groups come in record order (the
// smaller red first, an empty texture path before a longer one), not in
// surface order.
TEST(ModelGeometry, SurfacesShareAnObjectPerMaterialRecordInRecordOrder)
{
    PluginTestFolder textures;
    writeFile(textures / "wood.jpg", "not really an image");
    const std::string wood = textures / "wood.jpg";
    GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1) + planeXml(2, 0, 0, 1, 1, 1) + planeXml(3, 0, 0, 1, 1, 2) +
                               planeXml(4, 0, 0, 1, 1, 3) + planeXml(5, 0, 0, 1, 1, 4) +
                               appearanceXml(1, "Red", "1 0 0") + appearanceXml(2, "Blue", "0 0 1") +
                               appearanceXml(3, "Red", "1 0 0") + appearanceXml(4, "Red", "1 0 0", wood)));
    const scenereader::Scene scene = run.run();
    const scenereader::Node& group = exported(scene).children.at(0);
    std::vector<std::string> materials;
    std::vector<std::size_t> vertices;
    for (const scenereader::Node& materialGroup : group.children) {
        EXPECT_EQ(materialGroup.flags(), 0x10400u);
        const scenereader::Node& object = *objects(materialGroup).at(0);
        materials.push_back(materialOf(object));
        vertices.push_back(geometryOf(object).param("vertices").elementCount());
    }
    EXPECT_EQ(materials, (std::vector<std::string>{"part:blue:0:0:255", "part:color:128:128:128", "part:red:255:0:0",
                                                   "part:red:255:0:0"}));
    EXPECT_EQ(vertices, (std::vector<std::size_t>{4, 4, 8, 4}));
    // The surfaces, group after group.
    EXPECT_EQ(run.tessellatedSurfaces(), (std::vector<int>{2, 5, 1, 3, 4}));
    // Only the textured group's material links its texture.
    std::vector<std::string> shaders;
    for (const scenereader::Node& materialGroup : group.children) {
        shaders.push_back(objects(materialGroup).at(0)->child("material").param("surface").shaderNode().type);
    }
    EXPECT_EQ(shaders, (std::vector<std::string>{"tnx_diffuse", "tnx_diffuse", "tnx_diffuse", "tnx_advanced"}));
    run.expectClean();
}

// A faceted model takes its material without a surface: a named default
// appearance wins over the model's own; the model's texture is never asked
// for, and there are no texture coordinates even with a textured default.
TEST(ModelGeometry, FacetsTakeTheDefaultAppearanceBeforeTheModelsOwn)
{
    PluginTestFolder textures;
    writeFile(textures / "paper.png", "not really an image");
    const std::string facets = facetSetXml(1, {"0 0 0  1 0 0  0 1 0"});
    const std::string own = appearanceXml(0, "Own", "1 0 0", "own.png");
    struct Case {
        const char* what;
        std::string session;
        std::string material;
    };
    const Case cases[] = {
        {"no default", "", "part:own:255:0:0"},
        {"a named default",
         "<default_appearance name=\"ref\" label=\"Plate\" rgb=\"0 1 0\" texture=\"" + textures / "paper.png" + "\"/>",
         "part:plate:0:255:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeometryExport run(partXml(facets + own, "part", "part", c.session));
        const scenereader::Scene scene = run.run();
        const scenereader::Node& object = *objects(exported(scene)).at(0);
        EXPECT_EQ(materialOf(object), c.material);
        EXPECT_FALSE(geometryOf(object).hasParam("uv_tex"));
        EXPECT_EQ(run.callCount("ProSurfaceTexturepropsGet"), c.session.empty() ? 0 : 1);  // the default's only
        run.expectClean();
    }
}

// The model's own name names its objects, material groups and materials in
// full: 31 characters of two bytes each need 62 bytes, more than the host's
// 32-character field holds as bytes.
TEST(ModelGeometry, TheModelsOwnNameIsNeverCut)
{
    std::string name;
    for (int i = 0; i < 31; ++i) {
        name += "\xc3\x85";  // U+00C5, two bytes in UTF-8
    }
    GeometryExport run(partXml(planeXml(1, 0, 0, 1, 1), name));
    const scenereader::Scene scene = run.run();
    const scenereader::Node& materialGroup = exported(scene).children.at(0).children.at(0);
    EXPECT_EQ(materialGroup.name, name);
    EXPECT_EQ(materialGroup.child("object").name, name);
    EXPECT_EQ(materialOf(materialGroup.child("object")), name + ":color:128:128:128");
    run.expectClean();
}

}  // namespace
