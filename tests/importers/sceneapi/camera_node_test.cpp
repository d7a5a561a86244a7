// The camera node: the statements of its block in order, the projection
// branches and the captured environment shader used as reflection map.
#include "LightCamera.h"
#include "memory_scene.h"
#include "recording_scene.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using client_fakes::RecordingFactory;
using client_fakes::RecordingScene;
using Calls = std::vector<std::string>;

// The emitted() calls come from the recording client; each emit within one test captures a fresh
// shader blob, named blob0, blob1 and so on, as the second check of the orthographic test shows.
class CameraNodeTest : public ::testing::Test, protected client_fakes::RecordingClient {};

// The capture of the environment shader whose blob is the given one.
Calls environment(const std::string& blob)
{
    // The seven calls an emit makes for the reflection map: an unnamed tnx_envmap shader with
    // three parameters, the captured shader text, and then the reflection map parameter carrying
    // the blob.
    return {"beginShader (null) tnx_envmap",
            "setParameter texture 10 startup.hdr",
            "setParameter format 6 3",
            "setParameter radius 3 25",
            "shaderText",
            "endShader",
            "setParameter reflection map 65536 " + blob};
}

// Joins the call lists in the given order, so a test can place the environment capture between the
// projection lines and the placement lines.
Calls concat(std::initializer_list<Calls> parts)
{
    Calls out;
    for (const Calls& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A camera given only a name writes perspective with fov 60, sits at the origin looking down -z
// with +y up, and has no transform line.
TEST_F(CameraNodeTest, FreshCameraIsPerspective)
{
    tnx::LightCamera camera("view");
    EXPECT_EQ(emitted(camera),
              concat({{"beginCamera view", "setParameter projection 10 perspective", "setParameter fov 3 60"},
                      environment("blob0"),
                      {"setParameter position 5 0 0 0", "setParameter direction 5 0 0 -1", "setParameter up 5 0 1 0",
                       "endCamera"}}));
}

// The fov of 55 is set but never written; the window line takes its place at index 2, and the
// transform comes last, just before endCamera.
TEST_F(CameraNodeTest, OrthographicCameraWritesWindowNeverFovAndEndsWithItsTransform)
{
    // Set up as the plug-in sets up every view camera.
    tnx::LightCamera camera("Current Creo camera");
    camera.setPosition(0, 0, 2000);
    camera.setDirection(0, 0, -1);
    camera.setUp(0, 1, 0);
    camera.setFov(55);
    // These sixteen values come back verbatim in the transform line, in the same order.
    const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    camera.setCameraMatrix(m);
    camera.setProjection(tnx::LightCamera::kOrthographic);
    const Calls block =
        concat({{"beginCamera Current Creo camera", "setParameter projection 10 orthographic",
                 "setParameter window 15 0 0 0 0"},
                environment("blob0"),
                {"setParameter position 5 0 0 2000", "setParameter direction 5 0 0 -1", "setParameter up 5 0 1 0",
                 "transform 0 1 0 0 -1 0 0 0 0 0 0.5 0 0 0 0 1", "endCamera"}});
    EXPECT_EQ(emitted(camera), block);

    // Every emit captures a new environment shader.
    Calls again = block;
    // Index 9 is the reflection map: beginCamera, projection and window take 0 to 2, and the six
    // capture calls take 3 to 8.
    again[9] = "setParameter reflection map 65536 blob1";
    EXPECT_EQ(emitted(camera), again);
}

TEST_F(CameraNodeTest, WindowCanBeSet)
{
    tnx::LightCamera camera("w");
    // The window is written at index 2, right after the projection; -2.5 and 2.5 print without
    // trailing zeros.
    camera.setProjection(1);
    camera.setWindow(-2.5f, 2.5f, -1, 1);
    EXPECT_EQ(emitted(camera)[2], "setParameter window 15 -2.5 2.5 -1 1");
}

// An interface that hands out no captured text still receives the
// reflection map, in its place between the projection and the position.
TEST(CameraNodeWithoutCapture, ReflectionMapIsWrittenWithTheNullBlob)
{
    // The call is still recorded, so "shaderText" stays in the list even though the capture hands
    // back null.
    struct NoCapture : RecordingScene {
        TextBlob* shaderText() override
        {
            RecordingScene::shaderText();
            return nullptr;
        }
    } scene;
    RecordingFactory factory(&scene);
    tnx::tnxSceneapi_oo client(factory);
    tnx::LightCamera camera("view");
    // Drops the calls made while the client was being set up, so only the camera's own block is
    // compared.
    scene.calls.clear();
    client.addNode(&camera);
    EXPECT_EQ(scene.calls,
              concat({{"beginCamera view", "setParameter projection 10 perspective", "setParameter fov 3 60"},
                      environment("null-blob"),
                      {"setParameter position 5 0 0 0", "setParameter direction 5 0 0 -1", "setParameter up 5 0 1 0",
                       "endCamera"}}));
}

TEST_F(CameraNodeTest, NameIsWrittenUnchangedAlsoWhenEmpty)
{
    tnx::LightCamera camera("");
    // The empty name still leaves the separating space after beginCamera.
    EXPECT_EQ(emitted(camera).front(), "beginCamera ");
}

TEST_F(CameraNodeTest, SettersStoreFloatsAsGiven)
{
    tnx::LightCamera camera("c");
    camera.setPosition(0.1f, -3, 1e6f);
    camera.setFov(30.5f);
    const Calls calls = emitted(camera);
    // Index 2 is the fov and index 10 is the position: seven capture calls fill 3 to 9; 0.1f
    // prints as 0.10000000149011612.
    EXPECT_EQ(calls[2], "setParameter fov 3 30.5");
    // The float is widened, not re-rounded to a decimal.
    EXPECT_EQ(calls[10], "setParameter position 5 0.10000000149011612 -3 1000000");
}

// The camera as the plug-in writes it: inside the model's group, with
// indentation on.
class CameraBytesTest : public ::testing::Test {
protected:
    client_fakes::MemoryScene source;
    tnx::tnxSceneapi_oo client{source};

    // Only the bytes written after mark() are returned; write option 2 turns on the indentation
    // that the expected text below depends on.
    std::string writeInGroup(tnx::LightCamera& camera)
    {
        source.mark();
        client.sceneInterface()->setWriteOptions(2);
        client.beginGroup("model");
        client.addNode(&camera);
        client.endGroup();
        return source.since();
    }
};

TEST_F(CameraBytesTest, OrthographicCameraBlockBytes)
{
    tnx::LightCamera camera("Current Creo camera");
    camera.setPosition(0, 0, 2000);
    camera.setFov(55);
    const double m[16] = {0, 0.5, 0, 0, -0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    camera.setCameraMatrix(m);
    camera.setProjection(tnx::LightCamera::kOrthographic);
    // The block holds no fov line, and the reflection map opens a nested shader block whose
    // parameters end with commas.
    EXPECT_EQ(writeInGroup(camera), "\ngroup \"model\" {\n"
                                    " \n camera \"Current Creo camera\" {\n"
                                    "  projection \"orthographic\"\n"
                                    "  window 0 0 0 0\n"
                                    "  reflection map   \"tnx_envmap\" {\n"
                                    "   \"texture\" \"startup.hdr\",\n"
                                    "   \"format\" 3,\n"
                                    "   \"radius\" 25,\n"
                                    "  }\n"
                                    "  position 0 0 2000\n"
                                    "  direction 0 0 -1\n"
                                    "  up 0 1 0\n"
                                    "  transform 0 0.5 0 0 -0.5 0 0 0 0 0 0.5 0 0 0 0 1\n"
                                    " }\n"
                                    "}\n");
}

TEST_F(CameraBytesTest, PerspectiveCameraReadsBack)
{
    tnx::LightCamera camera("persp");
    camera.setFov(42.5f);
    camera.setUp(0, 0, 1);
    const std::string bytes = writeInGroup(camera);
    // Parses the written bytes back, so the checks test what a reader sees rather than the exact
    // layout.
    const scenereader::Scene scene = scenereader::parseBytes(bytes);
    const scenereader::Node* node = scene.find("camera", "persp");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->param("projection").asString(), "perspective");
    EXPECT_FLOAT_EQ(node->param("fov").asFloat(), 42.5f);
    EXPECT_FALSE(node->hasParam("window"));
    // No camera matrix was set, so no transform is written.
    EXPECT_FALSE(node->hasTransform());
    const scenereader::Node& map = node->param("reflection map").shaderNode();
    EXPECT_EQ(map.type, "tnx_envmap");
    EXPECT_EQ(map.param("texture").asString(), "startup.hdr");
    EXPECT_EQ(map.param("format").asInt(), 3);
    EXPECT_FLOAT_EQ(map.param("radius").asFloat(), 25.0f);
    EXPECT_EQ(node->param("position").doubles(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(node->param("direction").doubles(), (std::vector<double>{0, 0, -1}));
    EXPECT_EQ(node->param("up").doubles(), (std::vector<double>{0, 0, 1}));
    // The reflection map lies between the projection and the position.
    EXPECT_LT(node->findParam("fov")->seq, node->findParam("reflection map")->seq);
    EXPECT_LT(node->findParam("reflection map")->seq, node->findParam("position")->seq);
}

}  // namespace
