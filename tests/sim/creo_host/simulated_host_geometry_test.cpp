// The simulated host's geometry: what the fixture declares (surfaces with
// their shapes, quilts, facet sets) and how the reader refuses what it
// cannot use; the host's own tessellation (on the surface, finer for a
// smaller chord height, normals and parameters per vertex, the fixture
// switches, every height recorded); items, features and outlines; and that
// everything handed out is counted until it comes back.
#include "fixture_error_cases.h"
#include "geometry_test_support.h"

#include "host/pro_toolkit.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

using namespace geometrytest;

// The Euclidean length, used to check that normals are unit vectors.
double length(const sim::Point3& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// A bicubic patch over x 0..30, y 0..30 with a bump in its middle.
const char* kPatch =
    "<surface id=\"3\" feature=\"1\" shape=\"bspline\" u_knots=\"0 0 0 0 1 1 1 1\" v_knots=\"0 0 0 0 2 2 2 2\""
    " points=\"0 0 0  0 10 0  0 20 0  0 30 0   10 0 0  10 10 12  10 20 12  10 30 0"
    "          20 0 0  20 10 12  20 20 12  20 30 0   30 0 0  30 10 0  30 20 0  30 30 0\"/>";

// Calls the toolkit functions directly, in process, and reads the host's state (session,
// allocations, errors and failures) for its checks.
class HostGeometry : public ::testing::Test {
protected:
    // An ASSERT inside this helper returns only from load, so the calling test keeps running after
    // a failed start.
    void load(const std::string& body)
    {
        host.state.session.parseFixture(partXml(body));
        ASSERT_EQ(host.start(), 0);
        model = host.currentModel();
    }
    // The current model's geometry: surfaces by id, and one request record for each tessellation
    // asked of the host.
    sim::GeometryArea& area() { return host.state.session.current()->area<sim::GeometryArea>(); }
    // The handle is the address of the surface stored in surfaceById. at() throws
    // std::out_of_range for an id the fixture does not declare.
    ProSurface surface(int id) { return reinterpret_cast<ProSurface>(area().surfaceById.at(id)); }

    // The host's tessellation of a surface at a chord height, as arrays.
    struct Arrays {
        std::vector<sim::Point3> vertices, normals;
        std::vector<std::array<double, 2>> params;
        std::vector<std::array<int, 3>> facets;
        bool hasNormals = false, hasParams = false, hasFacets = false;
    };
    // The input is freed whatever the request answers, so a failed request does not leave it
    // counted against expectClean. All four arrays are then read; a refused getter only clears its
    // flag, and the vertices' result is ignored.
    ProError tessellate(int id, double chordHeight, Arrays& out)
    {
        ProSurfaceTessellationInput input = nullptr;
        EXPECT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
        EXPECT_EQ(ProSurfacetessellationinputChordheightSet(input, chordHeight), PRO_TK_NO_ERROR);
        EXPECT_EQ(ProSurfacetessellationinputUvprojectionSet(input, 0, nullptr), PRO_TK_NO_ERROR);
        ProTessellation tessellation = nullptr;
        const ProError status = ProSurfaceTessellationGet(surface(id), input, &tessellation);
        EXPECT_EQ(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
        if (status != PRO_TK_NO_ERROR) {
            return status;
        }
        read(tessellation, &ProTessellationVerticesGet, out.vertices);
        out.hasNormals = read(tessellation, &ProTessellationNormalsGet, out.normals);
        out.hasParams = read(tessellation, &ProTessellationParamsGet, out.params);
        out.hasFacets = read(tessellation, &ProTessellationFacetsGet, out.facets);
        EXPECT_EQ(ProTessellationFree(tessellation), PRO_TK_NO_ERROR);
        return status;
    }

    template <typename HostElement, typename Element>
    static bool read(ProTessellation tessellation, ProError (*get)(ProTessellation, HostElement**),
                     std::vector<Element>& out)
    {
        // memcpy copies the host's elements byte for byte into the test's type, so the two types
        // must have the same size.
        static_assert(sizeof(HostElement) == sizeof(Element), "one layout");
        HostElement* array = nullptr;
        // On failure, out is left untouched and nothing needs freeing.
        if (get(tessellation, &array) != PRO_TK_NO_ERROR) {
            return false;
        }
        int size = 0;
        EXPECT_EQ(ProArraySizeGet(array, &size), PRO_TK_NO_ERROR);
        out.resize(std::size_t(size));
        // For an empty vector, data() may be null, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (!out.empty()) {
            std::memcpy(out.data(), array, sizeof(Element) * out.size());
        }
        ProArray handle = array;
        // Each array is given back as soon as it is copied, so only the tessellation itself is
        // still live when ProTessellationFree runs.
        EXPECT_EQ(ProArrayFree(&handle), PRO_TK_NO_ERROR);
        return true;
    }

    // Checks that there are no live allocations of any kind and no recorded errors.
    void expectClean()
    {
        EXPECT_EQ(host.state.allocations.liveByKind(), (std::map<std::string, std::size_t>{}));
        EXPECT_EQ(host.state.errors, std::vector<std::string>{});
    }

    PluginTestFolder folder;
    InProcessHost host;
    ProMdl model = nullptr;
};

TEST_F(HostGeometry, ACylinderIsTessellatedOnItsSurfaceFinerForASmallerHeight)
{
    load(cylinderXml(1, 10, -5, 5));
    std::size_t previous = 0;
    // Each smaller chord height must give strictly more facets than the one before.
    for (double h : {1.0, 0.1, 0.01, 0.001}) {
        SCOPED_TRACE(h);
        Arrays mesh;
        ASSERT_EQ(tessellate(1, h, mesh), PRO_TK_NO_ERROR);
        EXPECT_GT(mesh.facets.size(), previous);
        previous = mesh.facets.size();
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        ASSERT_EQ(mesh.params.size(), mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const sim::Point3& p = mesh.vertices[i];
            const sim::Point3& n = mesh.normals[i];
            EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, 1e-9);
            // Multiplying the normal by the radius 10 gives back the point's x and y, so the
            // normal is unit length and points straight out from the axis.
            EXPECT_NEAR(n[0] * 10.0, p[0], 1e-9);  // unit, pointing away from the axis
            EXPECT_NEAR(n[1] * 10.0, p[1], 1e-9);
            EXPECT_NEAR(n[2], 0.0, 1e-12);
            // The parameters are the angle and the height.
            EXPECT_NEAR(10.0 * std::cos(mesh.params[i][0]), p[0], 1e-9);
            EXPECT_NEAR(mesh.params[i][1], p[2], 1e-12);
        }
        // Every edge's middle stays within the height of the surface.
        for (const auto& f : mesh.facets) {
            for (int k = 0; k < 3; ++k) {
                const sim::Point3& a = mesh.vertices[std::size_t(f[k])];
                const sim::Point3& b = mesh.vertices[std::size_t(f[(k + 1) % 3])];
                EXPECT_LE(10.0 - std::hypot(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])), h);
            }
        }
    }
    // One request is recorded for each of the four heights.
    EXPECT_EQ(area().requests.size(), 4u);
    expectClean();
}

TEST_F(HostGeometry, APlaneIsTwoTrianglesWhateverTheHeight)
{
    load(planeXml(1, -2, 3, 8, 9, 4));
    for (double h : {10.0, 1e-6}) {
        Arrays mesh;
        ASSERT_EQ(tessellate(1, h, mesh), PRO_TK_NO_ERROR);
        // The corners run u-major: x stays at -2 while y goes 3 then 9, and then x moves to 8. All
        // lie at z = 4, and the two facets split the square along its 0 to 3 diagonal.
        EXPECT_EQ(mesh.vertices, (std::vector<sim::Point3>{{{-2, 3, 4}}, {{-2, 9, 4}}, {{8, 3, 4}}, {{8, 9, 4}}}));
        EXPECT_EQ(mesh.facets, (std::vector<std::array<int, 3>>{{{0, 2, 3}}, {{0, 3, 1}}}));
        EXPECT_EQ(mesh.normals[3], (sim::Point3{{0, 0, 1}}));
        // A plane's parameters are the point's own x and y.
        EXPECT_EQ(mesh.params[3], (std::array<double, 2>{{8, 9}}));
    }
    expectClean();
}

TEST_F(HostGeometry, ABsplinePatchPassesThroughItsCornersAndBulgesWithItsPoints)
{
    load(kPatch);
    std::size_t previous = 0;
    for (double h : {0.5, 0.05}) {
        SCOPED_TRACE(h);
        Arrays mesh;
        ASSERT_EQ(tessellate(3, h, mesh), PRO_TK_NO_ERROR);
        EXPECT_GT(mesh.facets.size(), previous);
        previous = mesh.facets.size();
        // Both knot vectors repeat their ends four times, so the patch passes through its first
        // and last corner control points.
        EXPECT_EQ(mesh.vertices.front(), (sim::Point3{{0, 0, 0}}));
        EXPECT_EQ(mesh.vertices.back(), (sim::Point3{{30, 30, 0}}));
        EXPECT_EQ(mesh.params.back(), (std::array<double, 2>{{1, 2}}));  // the knots' range
        double top = 0.0;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            top = std::max(top, mesh.vertices[i][2]);
            EXPECT_NEAR(length(mesh.normals[i]), 1.0, 1e-9);
            EXPECT_GE(mesh.normals[i][2], 0.0);  // u along x, v along y: facing up
        }
        // At the middle, the cubic weights at 1/2 are 1/8, 3/8, 3/8 and 1/8. The two inner points
        // in each direction carry 3/4, which gives 12 * (3/4)^2 = 6.75. The tolerance allows for
        // no vertex landing exactly on the middle.
        EXPECT_NEAR(top, 6.75, 0.5);  // the middle of the bump: 12 * (3/4)^2
    }
    expectClean();
}

TEST_F(HostGeometry, SwitchesMakeTessellationsFailOrGoWithoutArraysAndEveryHeightIsRecorded)
{
    // Surface 1 refuses heights below 0.01 and above 1. Surface 2 serves no normals, params or
    // facets. Surface 3 serves just one normal and an empty params array.
    load(planeXml(1, 0, 0, 1, 1, 0, "feature=\"1\" fail_below=\"0.01\" fail_above=\"1\"") +
         planeXml(2, 0, 0, 1, 1, 0, "feature=\"1\" drop=\"normals params facets\"") +
         planeXml(3, 0, 0, 1, 1, 0, "feature=\"1\" keep_normals=\"1\" keep_params=\"0\""));
    Arrays mesh;
    EXPECT_NE(tessellate(1, 0.001, mesh), PRO_TK_NO_ERROR);
    EXPECT_NE(tessellate(1, 2.0, mesh), PRO_TK_NO_ERROR);
    EXPECT_EQ(tessellate(1, 0.5, mesh), PRO_TK_NO_ERROR);

    Arrays dropped;
    ASSERT_EQ(tessellate(2, 0.5, dropped), PRO_TK_NO_ERROR);
    // A dropped array only makes its getter fail; the vertices are still served.
    EXPECT_EQ(dropped.vertices.size(), 4u);
    EXPECT_FALSE(dropped.hasNormals);
    EXPECT_FALSE(dropped.hasParams);
    EXPECT_FALSE(dropped.hasFacets);

    Arrays kept;
    ASSERT_EQ(tessellate(3, 0.5, kept), PRO_TK_NO_ERROR);
    // keep_normals keeps one normal, and keep_params 0 still serves the params array, only empty.
    EXPECT_EQ(kept.normals.size(), 1u);
    EXPECT_TRUE(kept.hasParams);
    EXPECT_TRUE(kept.params.empty());

    std::vector<std::pair<int, double>> asked;
    std::vector<bool> served;
    for (const sim::TessellationRequest& r : area().requests) {
        asked.emplace_back(r.surfaceId, r.chordHeight);
        served.push_back(r.served);
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{1, 0.001}, {1, 2.0}, {1, 0.5}, {2, 0.5}, {3, 0.5}}));
    // A refused request is still recorded, with served false.
    EXPECT_EQ(served, (std::vector<bool>{false, false, true, true, true}));
    expectClean();
}

// Tessellations, their inputs and arrays are counted until they come back;
// giving back something twice is the plug-in's misuse.
TEST_F(HostGeometry, EverythingHandedOutIsCountedUntilItComesBack)
{
    load(cylinderXml(1, 1, 0, 1));
    ProSurfaceTessellationInput input = nullptr;
    ASSERT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
    ProTessellation tessellation = nullptr;
    // An input with no chord height set is refused.
    EXPECT_NE(ProSurfaceTessellationGet(surface(1), input, &tessellation), PRO_TK_NO_ERROR);  // no height yet
    ASSERT_EQ(ProSurfacetessellationinputChordheightSet(input, 0.1), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProSurfaceTessellationGet(surface(1), input, &tessellation), PRO_TK_NO_ERROR);
    Pro3dPnt* vertices = nullptr;
    ProTriangle* facets = nullptr;
    ASSERT_EQ(ProTessellationVerticesGet(tessellation, &vertices), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProTessellationFacetsGet(tessellation, &facets), PRO_TK_NO_ERROR);
    // Each getter hands out its own array, so four kinds are live at once, and each must be given
    // back on its own.
    EXPECT_EQ(
        host.state.allocations.liveByKind(),
        (std::map<std::string, std::size_t>{
            {"tessellation", 1}, {"tessellation input", 1}, {"tessellation vertices", 1}, {"tessellation facets", 1}}));
    ProArray array = vertices;
    EXPECT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
    array = facets;
    EXPECT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProTessellationFree(tessellation), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
    expectClean();

    // The second free of each handle is refused and logged, giving two errors after the clean
    // check.
    EXPECT_NE(ProTessellationFree(tessellation), PRO_TK_NO_ERROR);
    EXPECT_NE(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.state.errors.size(), 2u);
}

TEST_F(HostGeometry, ServesItemsFeaturesAndStatesOfSurfacesAndQuilts)
{
    // Surface 1 belongs to feature 4 and is inactive. Quilt 7 comes from feature 1 and is hidden
    // and backup. Quilt 8 comes from feature 4, which is itself hidden. Surfaces 2 and 3 sit
    // inside the quilts.
    load("<feature id=\"4\" type=\"thread\"/>" + planeXml(1, 0, 0, 1, 1, 0, "feature=\"4\" inactive=\"1\"") +
         "<quilt id=\"7\" feature=\"1\" hidden=\"1\" backup=\"1\">" + planeXml(2, 0, 0, 1, 1) + "</quilt>" +
         "<quilt id=\"8\" feature=\"4\" feature_hidden=\"1\">" + planeXml(3, 0, 0, 1, 1) + "</quilt>");
    // The visits: the solid's surfaces, the quilts, each quilt's surfaces.
    std::vector<ProSurface> solid;
    ASSERT_EQ(ProSolidSurfaceVisit(
                  model,
                  [](ProSurface s, ProError, ProAppData d) -> ProError {
                      static_cast<std::vector<ProSurface>*>(d)->push_back(s);
                      return PRO_TK_NO_ERROR;
                  },
                  nullptr, &solid),
              PRO_TK_NO_ERROR);
    // The solid's surface visit yields only surface 1; surfaces held in quilts are not part of it.
    EXPECT_EQ(solid, std::vector<ProSurface>{surface(1)});
    std::vector<ProQuilt> quilts;
    ASSERT_EQ(ProSolidQuiltVisit(
                  model,
                  [](ProQuilt q, ProError, ProAppData d) -> ProError {
                      static_cast<std::vector<ProQuilt>*>(d)->push_back(q);
                      return PRO_TK_NO_ERROR;
                  },
                  nullptr, &quilts),
              PRO_TK_NO_ERROR);
    ASSERT_EQ(quilts.size(), 2u);

    struct Case {
        ProGeomitem item;
        int feature;
        ProBoolean inactive;
        ProBoolean hidden;
    };
    ProGeomitem surfaceItem = {}, quiltItem = {}, otherQuiltItem = {};
    ASSERT_EQ(ProSurfaceToGeomitem(model, surface(1), &surfaceItem), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProQuiltToGeomitem(model, quilts[0], &quiltItem), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProQuiltToGeomitem(model, quilts[1], &otherQuiltItem), PRO_TK_NO_ERROR);
    EXPECT_EQ(surfaceItem.owner, model);
    EXPECT_EQ(surfaceItem.id, 1);
    EXPECT_EQ(quiltItem.id, 7);
    // Quilt 8 is not hidden even though its feature 4 is: feature_hidden hides the feature, not
    // the quilt.
    const Case cases[] = {{surfaceItem, 4, PRO_B_TRUE, PRO_B_FALSE},
                          {quiltItem, 1, PRO_B_FALSE, PRO_B_TRUE},
                          {otherQuiltItem, 4, PRO_B_FALSE, PRO_B_FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.id);
        ProGeomitem item = c.item;
        ProFeature feature = {};
        ASSERT_EQ(ProGeomitemFeatureGet(&item, &feature), PRO_TK_NO_ERROR);
        EXPECT_EQ(feature.id, c.feature);
        ProBoolean inactive = PRO_B_FALSE, hidden = PRO_B_FALSE;
        ASSERT_EQ(ProGeomitemIsInactive(&item, &inactive), PRO_TK_NO_ERROR);
        EXPECT_EQ(inactive, c.inactive);
        ASSERT_EQ(ProModelitemIsHidden(&item, &hidden), PRO_TK_NO_ERROR);
        EXPECT_EQ(hidden, c.hidden);
    }
    ProFeature hiddenFeature = {model, 4, sim::kItemTypeFeature};
    ProBoolean hidden = PRO_B_FALSE;
    ASSERT_EQ(ProModelitemIsHidden(&hiddenFeature, &hidden), PRO_TK_NO_ERROR);
    EXPECT_EQ(hidden, PRO_B_TRUE);
    ProBoolean backup = PRO_B_FALSE;
    ASSERT_EQ(ProQuiltIsBackupgeometry(quilts[0], &backup), PRO_TK_NO_ERROR);
    EXPECT_EQ(backup, PRO_B_TRUE);

    ProModelitem modelItem = {};
    ASSERT_EQ(ProMdlToModelitem(model, &modelItem), PRO_TK_NO_ERROR);
    EXPECT_EQ(modelItem.owner, model);
    EXPECT_EQ(modelItem.type, PRO_MDL_PART);

    // Faults switched on for one subject.
    host.state.failures.insert({"ProGeomitemIsInactive", "part:1"});
    ProBoolean inactive = PRO_B_FALSE;
    EXPECT_NE(ProGeomitemIsInactive(&surfaceItem, &inactive), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProGeomitemIsInactive(&quiltItem, &inactive), PRO_TK_NO_ERROR);
    // Something that is no surface.
    int id = 0;
    // The address of an int is no surface the host handed out, so it is refused. This is the only
    // recorded error: the switched-on failure above is answered by status alone.
    EXPECT_NE(ProSurfaceIdGet(reinterpret_cast<ProSurface>(&id), &id), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.state.errors.size(), 1u);
}

TEST_F(HostGeometry, TheOutlineHoldsEverySurfaceAndFacet)
{
    // The expected box takes x from the plane's -2 and 8, y -1 from the cylinder and 9 from the
    // plane, z -7 from the facet and 20 from the cylinder's top.
    load(planeXml(1, -2, 3, 8, 9, 4) + cylinderXml(2, 1, 0, 20) + facetSetXml(1, {"0 0 -7  1 0 0  0 1 0"}));
    Pro3dPnt outline[2] = {};
    ASSERT_EQ(ProSolidOutlineGet(model, outline), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::vector<double>(outline[0], outline[0] + 3), (std::vector<double>{-2, -1, -7}));
    EXPECT_EQ(std::vector<double>(outline[1], outline[1] + 3), (std::vector<double>{8, 9, 20}));
}

TEST_F(HostGeometry, FacetVerticesComeAndGoTogether)
{
    load(facetSetXml(1, {"0 0 0  1 0 0  0 1 0"}));
    // Static members serve as the callbacks, and the data pointer carries the collector. set
    // passes the same pointer to the inner facet visit, so every set's facets land in one list.
    struct Collector {
        std::vector<ProFacet> facets;
        static ProError facet(ProFacet f, ProError, ProAppData d)
        {
            static_cast<Collector*>(d)->facets.push_back(f);
            return PRO_TK_NO_ERROR;
        }
        static ProError set(ProFacetSet s, ProError, ProAppData d)
        {
            return ProFacetsetFacetVisit(s, facet, nullptr, d);
        }
    } collector;
    ASSERT_EQ(ProSolidFacetsetVisit(model, Collector::set, nullptr, &collector), PRO_TK_NO_ERROR);
    const std::vector<ProFacet>& facets = collector.facets;
    ASSERT_EQ(facets.size(), 1u);
    ProFacetVertex vertices[3] = {};
    ASSERT_EQ(ProFacetVerticesGet(facets[0], vertices), PRO_TK_NO_ERROR);
    double point[3] = {};
    ASSERT_EQ(ProFacetvertexPointGet(vertices[1], point), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{1, 0, 0}));
    // The three vertices of a facet are one allocation, given back together by
    // ProFacetverticesFree.
    EXPECT_EQ(host.state.allocations.live("facet vertices"), 1u);
    ASSERT_EQ(ProFacetverticesFree(vertices), PRO_TK_NO_ERROR);
    expectClean();
    // Once the vertices are freed, reading one is refused and logged as the only error.
    EXPECT_NE(ProFacetvertexPointGet(vertices[1], point), PRO_TK_NO_ERROR);  // given back
    EXPECT_EQ(host.state.errors.size(), 1u);
}

TEST(HostGeometryFixture, ErrorsNameTheirLine)
{
    std::vector<FixtureErrorCase> cases = {
        {"\n<surface id=\"1\" feature=\"1\" shape=\"cone\"/>",
         "line 2: <surface>: shape must be plane, cylinder or bspline"},
        {"\n<surface id=\"1\" feature=\"9\" shape=\"plane\" u_range=\"0 1\" v_range=\"0 1\"/>",
         "model part has no feature 9"},
        {"\n<surface id=\"1\" shape=\"plane\" u_range=\"0 1\" v_range=\"0 1\"/>",
         "line 2: <surface>: needs a positive feature"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"plane\" u_range=\"0 1\"/>", "line 2: <surface>: needs v_range"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"plane\" u_range=\"1 0\" v_range=\"0 1\"/>",
         "the parameter range must be finite and not empty"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"plane\" u_axis=\"1 0 0\" v_axis=\"2 0 0\" u_range=\"0 1\" "
         "v_range=\"0 1\"/>",
         "axes must not be parallel"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"cylinder\" v_range=\"0 1\"/>", "needs radius"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"cylinder\" radius=\"1\" x_axis=\"1 0 1\" v_range=\"0 1\"/>",
         "x_axis must be square to the axis"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"bspline\" u_knots=\"0 0 1 1\" v_knots=\"0 0 1 1\" degrees=\"1 1\" "
         "points=\"0 0 0\"/>",
         "needs 4 control points, has 1"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"bspline\" u_knots=\"0 1 0 1\" v_knots=\"0 0 1 1\" degrees=\"1 1\" "
         "points=\"0 0 0 1 0 0 0 1 0 1 1 0\"/>",
         "knots must not decrease"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"bspline\" u_knots=\"0 0 1 1\" v_knots=\"0 0 1 1\" degrees=\"1 1\" "
         "points=\"0 0 0 1 0 0 0 1 0 1 1 0\" weights=\"1 1 0 1\"/>",
         "weights must be positive"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"plane\" u_range=\"0 x\" v_range=\"0 1\"/>",
         "u_range must hold finite numbers"},
        {planeXml(1, 0, 0, 1, 1) + "\n" + planeXml(1, 0, 0, 1, 1), "line 2: <surface>: two surfaces with id 1"},
        {"\n<surface id=\"1\" feature=\"1\" shape=\"plane\" u_range=\"0 1\" v_range=\"0 1\" drop=\"uv\"/>",
         "drop takes normals, params and facets"},
        {"\n<quilt id=\"1\" feature=\"1\"><facet/></quilt>", "line 2: <facet>: unknown element in a quilt"},
        {"\n<facet_set id=\"1\"><facet points=\"0 0 0 1 0 0\" normal=\"0 0 1\"/></facet_set>",
         "line 2: <facet>: points must be three points"},
        {"\n<facet_set id=\"1\"><facet points=\"0 0 0 1 0 0 0 1 0\"/></facet_set>", "line 2: <facet>: needs a normal"},
    };
    for (FixtureErrorCase& c : cases) {
        // The cases are part bodies only, so each is wrapped with partXml before loading.
        c.xml = partXml(c.xml);
    }
    expectFixtureErrors(cases);
}

}  // namespace
