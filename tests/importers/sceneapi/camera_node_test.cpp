// The camera node: the statements of its block in order, the projection
// branches and the captured environment shader used as reflection map.
#include "LightCamera.h"
#include "recording_scene.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using client_fakes::RecordingFactory;
using client_fakes::RecordingScene;
using Calls = std::vector<std::string>;

class CameraNodeTest : public ::testing::Test {
protected:
    RecordingScene scene;
    RecordingFactory factory{&scene};
    tnx::tnxSceneapi_oo client{factory};

    Calls emitted(tnx::LightCamera& camera) {
        scene.calls.clear();
        client.addNode(&camera);
        return scene.calls;
    }
};

// The capture of the environment shader whose blob is the given one.
Calls environment(const std::string& blob) {
    return {"beginShader (null) tnx_envmap",
            "setParameter texture 10 startup.hdr",
            "setParameter format 6 3",
            "setParameter radius 3 25",
            "shaderText",
            "endShader",
            "setParameter reflection map 65536 " + blob};
}

Calls concat(std::initializer_list<Calls> parts) {
    Calls out;
    for (const Calls& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(CameraNodeTest, FreshCameraIsPerspective) {
    tnx::LightCamera camera("view");
    EXPECT_EQ(emitted(camera),
              concat({{"beginCamera view", "setParameter projection 10 perspective", "setParameter fov 3 60"},
                      environment("blob0"),
                      {"setParameter position 5 0 0 0", "setParameter direction 5 0 0 -1",
                       "setParameter up 5 0 1 0", "endCamera"}}));
}

TEST_F(CameraNodeTest, OrthographicCameraWritesWindowNeverFovAndEndsWithItsTransform) {
    // Set up as the plug-in sets up every view camera.
    tnx::LightCamera camera("Current Creo camera");
    camera.setPosition(0, 0, 2000);
    camera.setDirection(0, 0, -1);
    camera.setUp(0, 1, 0);
    camera.setFov(55);
    const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    camera.setCameraMatrix(m);
    camera.setProjection(tnx::LightCamera::kOrthographic);
    const Calls block = concat({{"beginCamera Current Creo camera", "setParameter projection 10 orthographic",
                                 "setParameter window 15 0 0 0 0"},
                                environment("blob0"),
                                {"setParameter position 5 0 0 2000", "setParameter direction 5 0 0 -1",
                                 "setParameter up 5 0 1 0", "transform 0 1 0 0 -1 0 0 0 0 0 0.5 0 0 0 0 1",
                                 "endCamera"}});
    EXPECT_EQ(emitted(camera), block);

    // Every emit captures a new environment shader.
    Calls again = block;
    again[9] = "setParameter reflection map 65536 blob1";
    EXPECT_EQ(emitted(camera), again);
}

TEST_F(CameraNodeTest, WindowCanBeSet) {
    tnx::LightCamera camera("w");
    camera.setProjection(1);
    camera.setWindow(-2.5f, 2.5f, -1, 1);
    EXPECT_EQ(emitted(camera)[2], "setParameter window 15 -2.5 2.5 -1 1");
}

TEST_F(CameraNodeTest, NameIsWrittenUnchangedAlsoWhenEmpty) {
    tnx::LightCamera camera("");
    EXPECT_EQ(emitted(camera).front(), "beginCamera ");
}

TEST_F(CameraNodeTest, SettersStoreFloatsAsGiven) {
    tnx::LightCamera camera("c");
    camera.setPosition(0.1f, -3, 1e6f);
    camera.setFov(30.5f);
    const Calls calls = emitted(camera);
    EXPECT_EQ(calls[2], "setParameter fov 3 30.5");
    // The float is widened, not re-rounded to a decimal.
    EXPECT_EQ(calls[10], "setParameter position 5 0.10000000149011612 -3 1000000");
}

}  // namespace
