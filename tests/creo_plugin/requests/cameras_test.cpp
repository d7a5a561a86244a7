/*
 * Exports the cameras of a fixture's current model into a scene file and reads that file back to
 * check the names, the fixed settings and the transforms. exportFrom parses the fixture, starts
 * the in-process host and sets a file-backed request client on the plug-in only while
 * exportCameras runs. It then closes the scene and parses the file. The current view always comes
 * first as "Current Creo camera", and the saved views follow in listing order. A current view with
 * no usable matrix gives the identity, and a saved view with no usable matrix is left out.
 */
#include "requests/cameras.h"
#include "core/creo_plugin.h"
#include "in_process_host.h"
#include "plugin_test_folder.h"

#include "LightFileFactory.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<double, 16>;

// Every camera shares these; only the name and the matrix differ.
void expectFixedSettings(const scenereader::Node& camera)
{
    EXPECT_EQ(camera.param("projection").asString(), "orthographic");
    EXPECT_TRUE(camera.hasParam("window"));
    EXPECT_FALSE(camera.hasParam("fov"));
    EXPECT_EQ(camera.param("position").doubles(), (std::vector<double>{0, 0, 2000}));
    EXPECT_EQ(camera.param("direction").doubles(), (std::vector<double>{0, 0, -1}));
    EXPECT_EQ(camera.param("up").doubles(), (std::vector<double>{0, 1, 0}));
    EXPECT_TRUE(camera.hasTransform());
    EXPECT_FALSE(camera.transformIsSet());
}

// Compares all 16 elements within 1e-6 and names the index of any element that differs, so
// rounding from an inversion does not fail a test.
void expectMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
    }
}

class CamerasTest : public ::testing::Test {
protected:
    // Exports the cameras of the fixture's current model into a scene file
    // and reads it back.
    scenereader::Scene exportFrom(const std::string& fixture)
    {
        // The fixture must be parsed before start, so the host starts with its session and current
        // model already in place.
        host.state.session.parseFixture(fixture);
        EXPECT_EQ(host.start(), 0);
        CreoPlugin& plugin = currentPlugin();
        {
            tnx::LightFileFactory factory("cameras.zvs");
            tnx::tnxSceneapi_oo client(factory);
            plugin.requestClient = &client;
            exportCameras(plugin, host.currentModel());
            // Cleared again so the plug-in keeps no pointer to a client that is about to be
            // destroyed.
            plugin.requestClient = nullptr;
            factory.closeScene();
        }
        // Any host array the export took and did not give back leaves a nonzero live count here.
        EXPECT_EQ(host.state.allocations.live(), 0u) << "host arrays not given back";
        EXPECT_TRUE(host.state.errors.empty());
        return scenereader::parseFile("cameras.zvs");
    }

    static std::vector<std::string> cameraNames(const scenereader::Scene& scene)
    {
        std::vector<std::string> names;
        for (const scenereader::Node* camera : scene.root().findAll("camera")) {
            names.push_back(camera->name);
        }
        return names;
    }

    PluginTestFolder folder;
    InProcessHost host;
};

}  // namespace

TEST_F(CamerasTest, CurrentViewThenSavedViewsInListingOrder)
{
    // The current view: 2 * (rotation of 90 degrees about z), moved.
    const scenereader::Scene scene = exportFrom(R"(<creo_session current="m">
      <model name="m" type="part">
        <current_view matrix="0 2 0 0  -2 0 0 0  0 0 2 0  7 8 9 1"/>
        <saved_view name="B" matrix="1 0 0 0  0 0 -1 0  0 1 0 0  5 5 5 1"/>
        <saved_view name="A" matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
      </model>
    </creo_session>)");
    ASSERT_EQ(cameraNames(scene), (std::vector<std::string>{"Current Creo camera", "B", "A"}));
    const std::vector<const scenereader::Node*> cameras = scene.root().findAll("camera");
    for (const scenereader::Node* camera : cameras) {
        SCOPED_TRACE(camera->name);
        expectFixedSettings(*camera);
    }
    // R^T / 2, translation removed.
    expectMatrix(cameras[0]->transform(), {0, -0.5, 0, 0, 0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1});
    // B's rotation is [[1,0,0],[0,0,-1],[0,1,0]], and it comes back transposed. Its translation 5
    // 5 5 is dropped.
    expectMatrix(cameras[1]->transform(), {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1});
    expectMatrix(cameras[2]->transform(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(CamerasTest, WithoutSavedViewsOnlyTheCurrentCamera)
{
    const scenereader::Scene scene = exportFrom(R"(<creo_session current="m">
      <model name="m" type="part"><current_view matrix="1 0 0 0  0 1 0 0  0 0 1 0  3 2 1 1"/></model>
    </creo_session>)");
    EXPECT_EQ(cameraNames(scene), std::vector<std::string>{"Current Creo camera"});
    // The pure translation 3 2 1 leaves the identity once it is removed.
    expectMatrix(scene.root().findAll("camera")[0]->transform(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(CamerasTest, UnusableMatricesGiveIdentityForTheCurrentViewAndDropSavedViews)
{
    const scenereader::Scene scene = exportFrom(R"(<creo_session current="m">
      <model name="m" type="part">
        <saved_view name="unreadable"/>
        <saved_view name="singular" matrix="0 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
        <saved_view name="good" matrix="0 1 0 0  -1 0 0 0  0 0 1 0  0 0 0 1"/>
      </model>
    </creo_session>)");
    ASSERT_EQ(cameraNames(scene), (std::vector<std::string>{"Current Creo camera", "good"}));
    const std::vector<const scenereader::Node*> cameras = scene.root().findAll("camera");
    // The model has no current_view, so the current camera falls back to the identity.
    expectMatrix(cameras[0]->transform(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The "good" quarter turn about z comes back transposed, which is its inverse.
    expectMatrix(cameras[1]->transform(), {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(CamerasTest, ViewNamesInTheAnsiCodePageAndWhole)
{
    // The 80 characters must come back whole, with none cut from the end.
    const std::string longName(80, 'v');  // fills the host's name field
    const scenereader::Scene scene = exportFrom(R"(<creo_session current="m">
      <model name="m" type="part">
        <current_view matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
        <saved_view name="Ansicht &#xE4;u&#xDF;en" matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
        <saved_view name="&#x4E16;&#x754C; view" matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
        <saved_view name=")" + longName + R"(" matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
      </model>
    </creo_session>)");
    // Windows-1252 bytes for the umlaut and sharp s; characters outside it become "?".
    EXPECT_EQ(cameraNames(scene), (std::vector<std::string>{"Current Creo camera",
                                                            "Ansicht \xE4u\xDF"
                                                            "en",
                                                            "?? view", longName}));
}

TEST_F(CamerasTest, NothingWithoutARequestClient)
{
    host.state.session.parseFixture(R"(<creo_session current="m"><model name="m" type="part"/></creo_session>)");
    ASSERT_EQ(host.start(), 0);
    exportCameras(currentPlugin(), host.currentModel());
    // Without a client, the host's view functions are never called.
    EXPECT_EQ(host.state.calls.countStartingWith("ProView"), 0);
}
