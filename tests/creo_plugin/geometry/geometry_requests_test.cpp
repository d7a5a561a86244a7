// The requests with real geometry, through the simulated host and the built
// plug-in: the bundled sample part exported to a scene file whose triangles
// are visibly its shapes, and the same groups and objects rendered into the
// stand-in Zelvane; no host record is left behind.
#include "request_test_support.h"
#include "standin_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using namespace requesttest;

const std::string kBracket = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/bracket.xml";

std::unique_ptr<sim::CreoHost> startSample(const std::string& fixture)
{
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(fixture);
    EXPECT_EQ(host->initialize(), 0);
    return host;
}

struct Box {
    std::array<double, 3> low{{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::infinity()}};
    std::array<double, 3> high{{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()}};
};

// The points of every triangle object below a node, and their box.
std::vector<std::array<float, 3>> points(const scenereader::Node& node, Box& box)
{
    std::vector<std::array<float, 3>> result;
    for (const scenereader::Node* object : node.findAll("object")) {
        if (object->child("geometry").type != "triangles") {
            continue;  // a NURBS object: its patch, not triangles
        }
        const std::vector<float> v = object->child("geometry").param("vertices").floats();
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            result.push_back({{v[i], v[i + 1], v[i + 2]}});
            for (std::size_t c = 0; c < 3; ++c) {
                box.low[c] = std::min(box.low[c], double(v[i + c]));
                box.high[c] = std::max(box.high[c], double(v[i + c]));
            }
        }
    }
    return result;
}

bool holds(const std::vector<std::array<float, 3>>& all, std::array<float, 3> point)
{
    for (const auto& p : all) {
        if (std::fabs(p[0] - point[0]) < 1e-4f && std::fabs(p[1] - point[1]) < 1e-4f &&
            std::fabs(p[2] - point[2]) < 1e-4f) {
            return true;
        }
    }
    return false;
}

// Kinds and names of every node below, depth first, with the flags of groups.
void structure(const scenereader::Node& node, std::vector<std::string>& out, const std::string& indent = "")
{
    for (const scenereader::Node& child : node.children) {
        if (child.kind == "camera") {
            continue;
        }
        std::string line = indent + child.kind + " " + child.name;
        if (child.flags()) {
            line += " flags " + std::to_string(*child.flags());
        }
        if (child.kind == "geometry") {
            for (const char* array : {"vertices", "normals", "uv_tex", "triangles"}) {
                if (child.hasParam(array)) {
                    line += std::string(" ") + array + " " + std::to_string(child.param(array).elementCount());
                }
            }
        }
        out.push_back(line);
        structure(child, out, indent + "  ");
    }
}

TEST(GeometryRequests, TheSampleBracketExportsAsItsShapes)
{
    WorkFolder folder;
    auto host = startSample(kBracket);
    const std::string path = folder / "bracket.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);

    const scenereader::Scene scene = scenereader::parseFile(path);
    const scenereader::Node* top = scene.findGroup("bracket");
    ASSERT_NE(top, nullptr);
    const scenereader::Node* model = top->childNamed("group", "bracket");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->flags(), 0x400u);
    Box box;
    const std::vector<std::array<float, 3>> all = points(*model, box);
    // The plate spans 60 x 40 from the origin; the visor rises above the upright.
    EXPECT_EQ(box.low, (std::array<double, 3>{{0, 0, 0}}));
    EXPECT_EQ(box.high[0], 60.0);
    EXPECT_EQ(box.high[1], 40.0);
    EXPECT_GT(box.high[2], 55.0);
    EXPECT_LT(box.high[2], 59.5);
    // Corners of the plate, the boss's rim and the disk's centre.
    for (const std::array<float, 3>& p : {std::array<float, 3>{{60, 0, 0}},
                                          {{6, 40, 50}},
                                          {{60, 40, 6}},
                                          {{41, 20, 6}},
                                          {{41, 20, 20}},
                                          {{33, 20, 20}}}) {
        EXPECT_TRUE(holds(all, p)) << p[0] << " " << p[1] << " " << p[2];
    }
    // Every boss point lies on its cylinder or its disk.
    for (const auto& p : all) {
        const double r = std::hypot(p[0] - 33.0, p[1] - 20.0);
        if (p[2] > 6.001f && p[2] < 19.999f && r < 9.0) {
            EXPECT_NEAR(r, 8.0, 1e-4);
        }
    }
    EXPECT_TRUE(host->errors().empty());
    EXPECT_EQ(host->liveAllocations(), 0u);
}

// The main job: the sample assembly's parts and both assemblies' own facets
// come out as their shapes, each in its own coordinates inside its placed
// group.
TEST(GeometryRequests, TheSampleGearboxExportsItsPartsAsTheirShapes)
{
    WorkFolder folder;
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/gearbox.xml");
    host->script().models().chooseSimprep("FULL");
    ASSERT_EQ(host->initialize(), 0);
    const std::string path = folder / "gearbox.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const scenereader::Scene scene = scenereader::parseFile(path);

    struct Case {
        const char* group;  // the first model group of that name
        std::array<double, 3> low, high;
        std::array<float, 3> point;  // a vertex it holds
    };
    const Case cases[] = {
        {"housing", {{-50, -35, 0}}, {{50, 35, 50}}, {{50, -35, 50}}},
        {"shaft", {{-6, -6, -10}}, {{6, 6, 70}}, {{6, 0, 70}}},
        {"gear", {{-20, -20, -5}}, {{20, 20, 5}}, {{20, 0, -5}}},
        {"bearing", {{-12, -12, -4}}, {{12, 12, 4}}, {{6, 0, 4}}},
        {"bolt", {{-7, -7, -20}}, {{7, 7, 5}}, {{0, 0, 5}}},
        {"shaft_assembly", {{-1.5, 4, 22}}, {{1.5, 8, 38}}, {{1.5, 8, 38}}},
        {"gearbox", {{-20, -35.5, 15}}, {{20, -35.5, 35}}, {{20, -35.5, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const scenereader::Node* group = nullptr;
        for (const scenereader::Node* g : scene.root().findAll("group")) {
            if (g->name == c.group && g->flags() == 0x400u) {
                group = g;
                break;
            }
        }
        ASSERT_NE(group, nullptr);
        Box box;
        const std::vector<std::array<float, 3>> all = points(*group, box);
        // Round shapes reach their extremes within the chord height.
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.low[k], c.low[k], 0.05);
            EXPECT_NEAR(box.high[k], c.high[k], 0.05);
        }
        EXPECT_TRUE(holds(all, c.point));
    }
    EXPECT_TRUE(host->errors().empty());
}

// The textured sample: the oak faces share one object whose material links
// the texture image found beside the fixture, with (u, v) over each face.
TEST(GeometryRequests, TheSampleCrateCarriesItsTexture)
{
    WorkFolder folder;
    auto host = startSample(nativePath(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/crate.xml"));
    const std::string path = folder / "crate.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const scenereader::Scene scene = scenereader::parseFile(path);
    const scenereader::Node* oak = nullptr;
    for (const scenereader::Node* object : scene.root().findAll("object")) {
        if (object->child("material").name == "crate:oak:204:158:107") {
            oak = object;
        }
    }
    ASSERT_NE(oak, nullptr);
    const scenereader::Node& shader = oak->child("material").param("surface").shaderNode();
    EXPECT_EQ(shader.type, "tnx_advanced");
    const scenereader::Node& texture = shader.paramsNamed("diffuse").back()->value.shaderNode();
    EXPECT_EQ(texture.param("texture").asString(),
              nativePath(std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/textures/oak.png"));
    const std::vector<float> vertices = oak->child("geometry").param("vertices").floats();
    ASSERT_EQ(vertices.size(), 3u * 24);
    for (std::size_t i = 0; i < vertices.size(); i += 3) {
        EXPECT_TRUE(vertices[i] == 0 || vertices[i] == 60);  // every corner of the box
        EXPECT_TRUE(vertices[i + 1] == 0 || vertices[i + 1] == 40);
        EXPECT_TRUE(vertices[i + 2] == 0 || vertices[i + 2] == 40);
    }
    const std::vector<float> uv = oak->child("geometry").param("uv_tex").floats();
    ASSERT_EQ(uv.size(), 2u * 24);
    EXPECT_EQ(*std::min_element(uv.begin(), uv.end()), 0.0f);
    EXPECT_EQ(*std::max_element(uv.begin(), uv.end()), 1.0f);
    EXPECT_TRUE(host->errors().empty());
    EXPECT_EQ(host->liveAllocations(), 0u);
}

class GeometryRenderTest : public standintest::StandinTest {};

// Render streams the same model groups, objects and materials the file
// gets, for the sample part and the sample assembly.
TEST_F(GeometryRenderTest, RenderPutsTheSameGroupsObjectsAndMaterialsIntoZelvane)
{
    struct Case {
        const char* sample;
        const char* top;
    };
    const Case cases[] = {{"bracket", "bracket"}, {"gearbox", "gearbox"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::string fixture = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/" + c.sample + ".xml";
        WorkFolder folder;
        std::vector<std::string> exported;
        {
            auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
            host->loadModel(fixture);
            host->script().models().chooseSimprep("FULL");  // asked in the assembly only
            ASSERT_EQ(host->initialize(), 0);
            const std::string path = folder / "sample.zvs";
            EXPECT_EQ(runExport(*host, path), kFinishedText);
            structure(scenereader::parseFile(path).root(), exported);
            host->terminate();
            EXPECT_EQ(host->liveAllocations(), 0u);
        }
        auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
        host->loadModel(fixture);
        host->script().models().chooseSimprep("FULL");
        ASSERT_EQ(host->initialize(), 0);
        const std::vector<std::string> before = savedScenes();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        // The new scene, whichever stand-in took it (process ids, which name
        // the scenes, need not grow).
        std::vector<std::string> saved = savedScenes();
        ASSERT_EQ(saved.size(), before.size() + 1);
        const auto isNew = [&before](const std::string& name) {
            return std::find(before.begin(), before.end(), name) == before.end();
        };
        const std::string renderedScene = *std::find_if(saved.begin(), saved.end(), isNew);
        std::vector<std::string> rendered;
        structure(scenereader::parseFile(renderedScene).root(), rendered);
        // Only the top group differs: Render marks it as a sub-assembly.
        const std::string top = std::string("group ") + c.top;
        auto marked = std::find(rendered.begin(), rendered.end(), top + " flags 32768");
        ASSERT_NE(marked, rendered.end());
        *marked = top;
        EXPECT_EQ(rendered, exported);
        EXPECT_NE(std::find_if(exported.begin(), exported.end(),
                               [](const std::string& line) { return line.find("material ") != std::string::npos; }),
                  exported.end());
        EXPECT_TRUE(host->errors().empty());
        host->terminate();
        EXPECT_EQ(host->liveAllocations(), 0u);
    }
}

}  // namespace
