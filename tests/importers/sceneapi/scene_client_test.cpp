// The scene client: what it writes when it is built, how it numbers ids and
// shaders, and the kind and value each typed parameter overload passes on.
#include "recording_scene.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using client_fakes::RecordingFactory;
using client_fakes::RecordingScene;
using Calls = std::vector<std::string>;

// The third call construction records, kept verbatim.
const char* const kBanner = "printMessage Zelvane SceneApi oo 10.2.23  (built Mon Nov 11 11:29:17 2019)";

// Members are built in declaration order: scene, then factory over it, then the client. So the
// construction calls are already recorded when each test body starts.
class SceneClientTest : public ::testing::Test {
protected:
    RecordingScene scene;
    RecordingFactory factory{&scene};
    tnx::tnxSceneapi_oo client{factory};

    // The calls made after construction.
    Calls written() { return Calls(scene.calls.begin() + 4, scene.calls.end()); }
};

TEST_F(SceneClientTest, ConstructionWritesPreambleBannerAndVersionInOrder)
{
    // written() relies on exactly these four calls; any change here shifts what it strips.
    EXPECT_EQ(scene.calls, (Calls{"openScene", "writePreamble", kBanner, "setVersion 9"}));
    EXPECT_EQ(client.sceneInterface(), &scene);
}

TEST(SceneClientWithoutScene, StaysUnattachedAndWritesNothing)
{
    RecordingFactory factory(nullptr);
    tnx::tnxSceneapi_oo client(factory);
    EXPECT_EQ(client.sceneInterface(), nullptr);
    // The factory has no scene to give, so the client asks once and writes no preamble, banner or
    // version.
    EXPECT_EQ(factory.ownCalls, (Calls{"openScene"}));
    EXPECT_EQ(factory.preambles, 0);

    // Forwarding without an interface is harmless, and numbering starts at 1.
    tnx::LightNode* noNode = nullptr;
    // A null node with no interface is accepted quietly.
    client.addNode(noNode);
    EXPECT_FALSE(client.beginGroup("g"));
    client.endGroup();
    EXPECT_FALSE(client.setParameter("n", 1));
    EXPECT_EQ(client.nextId(), 1);
    // The counters still advance without an interface: both start at 1.
    EXPECT_EQ(client.beginShader("t"), 1);
}

// Ids and shader numbers use separate counters. nextId also writes a setId call with the new
// value.
TEST_F(SceneClientTest, IdsAndShadersAreNumberedIndependentlyFromOne)
{
    EXPECT_EQ(client.nextId(), 1);
    EXPECT_EQ(client.nextId(), 2);
    EXPECT_EQ(client.beginShader("tnx_diffuse"), 1);
    client.endShader();
    EXPECT_EQ(client.beginShader("tnx_phong"), 2);
    EXPECT_EQ(client.nextId(), 3);
    EXPECT_EQ(written(), (Calls{"setId 1", "setId 2", "beginShaderWithId tnx_diffuse 1", "endShader",
                                "beginShaderWithId tnx_phong 2", "setId 3"}));

    // A second attach restarts both sequences and writes nothing itself.
    EXPECT_EQ(client.attach(&scene), 0);
    EXPECT_EQ(client.beginShader("x"), 1);
    EXPECT_EQ(client.nextId(), 1);
    EXPECT_EQ(scene.calls.back(), "setId 1");
}

TEST_F(SceneClientTest, ShaderNumberIsReturnedEvenWhenTheInterfaceRefuses)
{
    scene.refuseBlocks = true;
    // The number advances whether or not the interface accepts the shader block.
    EXPECT_EQ(client.beginShader("a"), 1);
    EXPECT_EQ(client.beginShader("b"), 2);
}

TEST_F(SceneClientTest, CStringOverloadThrowsAndWritesNothing)
{
    try {
        // Only the std::string overload sends text. A C string throws before anything reaches the
        // interface.
        client.setParameter("texture", "startup.hdr");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "const char * are deprecated");
    }
    EXPECT_TRUE(written().empty());
}

// Each call returns the interface's answer, and expected is the single call it should record.
struct OverloadCase {
    const char* what;
    std::function<bool(tnx::tnxSceneapi_oo&)> call;
    const char* expected;
};

TEST_F(SceneClientTest, TypedOverloadsPassKindAndValue)
{
    static const float f3[3] = {1.5f, -2.0f, 0.25f};
    static const double d3[3] = {0.0, 0.0, 2000.0};
    tnx::Matrix4x4 identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    tnx::Matrix4x4 moved = identity;
    // Index 12 of the row-major layout: the value appears as the thirteenth number of the second
    // matrix below.
    moved[12] = 7;
    // The kinds are string 10, float3 1, double3 5, double 4, float 3, int 6 and bool 7. An array
    // adds 32768 to its element kind: ints are 32774 = 32768 + 6 and points 32769 = 32768 + 1. The
    // count counts whole elements, so seven floats make 2 points and the trailing 9 is dropped.
    const std::vector<OverloadCase> cases = {
        {"string", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("projection", std::string("perspective")); },
         "setParameter projection 10 perspective"},
        {"empty string", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("s", std::string()); },
         "setParameter s 10 "},
        {"float3", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("diffuse", f3); },
         "setParameter diffuse 1 1.5 -2 0.25"},
        {"double3", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("position", d3); },
         "setParameter position 5 0 0 2000"},
        {"double", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("d", 0.1); },
         "setParameter d 4 0.10000000000000001"},
        {"float", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("radius", 0.1f); },
         "setParameter radius 3 0.100000001"},
        {"int", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("format", -3); }, "setParameter format 6 -3"},
        {"bool true", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("b", true); }, "setParameter b 7 1"},
        {"bool false", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("b", false); }, "setParameter b 7 0"},
        {"matrices",
         [&](tnx::tnxSceneapi_oo& c) {
             return c.setParameter("matrices", std::vector<tnx::Matrix4x4>{identity, moved});
         },
         "setParameter matrices 32777 [2: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 7 0 0 1]"},
        {"ints",
         [](tnx::tnxSceneapi_oo& c) {
             return c.setParameter("triangles", std::vector<int>{0, 1, 2});
         },
         "setParameter triangles 32774 [3: 0 1 2]"},
        {"floats",
         [](tnx::tnxSceneapi_oo& c) {
             return c.setParameter("uv_tex", std::vector<float>{0.5f, 1, 0, 0.25f});
         },
         "setParameter uv_tex 32771 [4: 0.5 1 0 0.25]"},
        {"doubles",
         [](tnx::tnxSceneapi_oo& c) {
             return c.setParameter("ds", std::vector<double>{0.5, -1});
         },
         "setParameter ds 32772 [2: 0.5 -1]"},
        {"points, partial point dropped",
         [](tnx::tnxSceneapi_oo& c) {
             return c.setParameter("vertices", tnx::Float3Vector{0, 0, 0, 1, 0, 0, 9});
         },
         "setParameter vertices 32769 [2: 0 0 0 1 0 0]"},
        {"points, empty", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("vertices", tnx::Float3Vector{}); },
         "setParameter vertices 32769 [0:]"},
        {"ints, empty", [](tnx::tnxSceneapi_oo& c) { return c.setParameter("triangles", std::vector<int>{}); },
         "setParameter triangles 32774 [0:]"},
    };
    for (const OverloadCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene.calls.clear();
        // Each case starts with the interface accepting, then repeats with refusal to check that
        // false is passed back.
        scene.refuseBlocks = false;
        EXPECT_TRUE(c.call(client));
        EXPECT_EQ(scene.calls, (Calls{c.expected}));
        // The interface's answer is passed back.
        scene.refuseBlocks = true;
        EXPECT_FALSE(c.call(client));
    }
}

TEST_F(SceneClientTest, ArraysPassTheVectorsOwnStorage)
{
    struct Peek : RecordingScene {
        const void* data = nullptr;
        bool setParameter(const char* name, unsigned kind, const void* value) override
        {
            // Records the buffer pointer handed over inside the array value before the normal
            // recording.
            data = static_cast<const ArrayValue*>(value)->data;
            return RecordingScene::setParameter(name, kind, value);
        }
    } peek;
    // Attaching a second interface writes nothing, so only the parameter call reaches peek.
    client.attach(&peek);
    tnx::Float3Vector points{1, 2, 3};
    client.setParameter("vertices", points);
    // The same address shows the client passes the vector's own buffer, not a copy.
    EXPECT_EQ(peek.data, points.data());
}

TEST_F(SceneClientTest, GroupsTransformsFlagsAndProgressAreForwarded)
{
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    EXPECT_TRUE(client.beginGroup("asm"));
    // Flags are recorded in decimal, so 0x8000 shows as 32768.
    client.setFlags(0x8000);
    client.transform(m);
    client.transform(m, false);
    // transform with no flag or false writes "transform", and true writes "setTransform", with the
    // same sixteen values.
    client.transform(m, true);
    client.reportProgress("half", 0.5f);
    client.endGroup();
    const std::string values = "1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1";
    EXPECT_EQ(written(), (Calls{"beginGroup asm placed", "setFlags 32768", "transform " + values, "transform " + values,
                                "setTransform " + values, "reportProgress half 0.5", "endGroup"}));
}

TEST_F(SceneClientTest, DestroyingTheClientLeavesTheSceneOpen)
{
    {
        // A second client over the same factory opens the scene again on construction. Its
        // destruction is what this test watches.
        tnx::tnxSceneapi_oo second(factory);
    }
    // None of the factory's own calls is closeScene, so destroying a client leaves the scene to
    // whoever opened it.
    for (const std::string& call : factory.ownCalls) {
        EXPECT_NE(call, "closeScene");
    }
}

}  // namespace
