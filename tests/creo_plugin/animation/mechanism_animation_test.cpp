// Animation records: written into a scene file by the plug-in code in this
// process, against a host whose placement of the node's path a test sets,
// and read back (for a small record, byte for byte).
#include "core/creo_plugin.h"
#include "in_process_host.h"
#include "animation/mechanism_animation.h"
#include "placement_test_support.h"
#include "plugin_test_folder.h"

#include "LightFileFactory.h"
#include "scene_reader.h"
#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the host answers for ProAsmcomppathTrfGet in these tests.
struct PlacementAnswer {
    // Only on PRO_TK_NO_ERROR does the fake copy `matrix` out; askedFor and bottomUp record the
    // arguments of the latest call, whatever the status.
    ProError status = PRO_TK_NO_ERROR;
    PlacementMatrix matrix = PlacementMatrix::identity();
    ComponentPath askedFor{};
    ProBoolean bottomUp = PRO_B_FALSE;
};
// This is global because placementOf is registered as a plain function in the host's table; SetUp
// resets it for every test.
PlacementAnswer placementAnswer;

ProError placementOf(ProAppId, const ComponentPath* path, ProBoolean bottomUp, ProMatrix matrix)
{
    placementAnswer.askedFor = *path;
    placementAnswer.bottomUp = bottomUp;
    if (placementAnswer.status == PRO_TK_NO_ERROR) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                matrix[i][j] = placementAnswer.matrix.m[i][j];
            }
        }
    }
    return placementAnswer.status;
}

using placementtest::pathOf;
using placementtest::translation;

// A quarter turn about z, then moved.
PlacementMatrix quarterTurnAt(double x, double y, double z)
{
    // Translation sits in row 3, and row 0 becomes (0 1 0), so the x axis is carried onto y.
    PlacementMatrix m = translation(x, y, z);
    m.m[0][0] = 0;
    m.m[0][1] = 1;
    m.m[1][0] = -1;
    m.m[1][1] = 0;
    return m;
}

// A matrix element as the scene file holds it: in single precision, "%g".
double asWritten(double value)
{
    // The value goes through float and "%g" (six significant digits) and is parsed back, so
    // equality with the file's number can be exact.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<float>(value)));
    return std::strtod(text, nullptr);
}

class MechanismAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        placementAnswer = PlacementAnswer();
        // The fake must be in the host table before start(), because the plug-in calls
        // ProAsmcomppathTrfGet through that table.
        SIM_HOST_FUNCTION(host.state.table, ProAsmcomppathTrfGet, placementOf);
        ASSERT_EQ(host.start(), 0);
    }
    void TearDown() override { EXPECT_TRUE(host.state.errors.empty()); }

    CreoPlugin& plugin() { return *ThePlugin; }

    // Writes what `body` writes inside a group "node" of a scene file, as an
    // Export writes it (binary array blocks), and returns the file's text.
    template <typename Body>
    std::string writeScene(Body body)
    {
        {
            // The inner scope destroys the client and the factory before the file is read back.
            tnx::LightFileFactory factory("animation.zvs");
            tnx::tnxSceneapi_oo client(factory);
            client.sceneInterface()->setWriteOptions(WriteOptions::kBinaryArrays);
            // requestClient is set only while `body` runs, so a writeAnimation call outside
            // writeScene finds no request client.
            plugin().requestClient = &client;
            client.beginGroup("node");
            body();
            client.endGroup();
            plugin().requestClient = nullptr;
            factory.closeScene();
        }
        return readFile("animation.zvs");
    }

    PluginTestFolder folder;
    InProcessHost host;
};

}  // namespace

TEST(AnimationTimestamp, MillisecondsInSinglePrecisionWithoutOverflow)
{
    struct Case {
        int32_t frame;
        int expected;
    } cases[] = {
        {0, 0},
        {1, 40},
        {2, 80},
        {99, 3960},
        {50000000, 2000000000},
        {53687091, INT_MAX},
        {INT_MAX, INT_MAX},  // past the int range: its limit
    };
    for (const Case& c : cases) {
        // At 25 frames a second each frame adds 40 ms. Frame 53687091 gives 2147483640, which
        // single precision rounds up to 2^31, past INT_MAX, so the result is held at INT_MAX;
        // 2000000000 is exact in a float.
        EXPECT_EQ(animationTimestamp(c.frame, 25), c.expected) << c.frame;
    }
}

TEST_F(MechanismAnimationTest, HundredFramesOfATurningPart)
{
    // The node sits at a quarter turn about z; its frames turn it further.
    placementAnswer.matrix = quarterTurnAt(10, 20, 30);
    PlacementMatrix inverse;
    // The inverse Q of the node's placement turns each frame into its motion relative to that
    // placement.
    ASSERT_EQ(invertPlacementMatrix(placementAnswer.matrix, inverse), 1);
    std::vector<PlacementMatrix> frames;
    // Frame i is turned 0.01 i radians about z and raised by i; frame 0 has no turn, so frame 0
    // times Q is the quarter turn undone.
    for (int i = 0; i < 100; ++i) {
        const double angle = i * 0.01;
        PlacementMatrix m = translation(10, 20, 30 + i);
        m.m[0][0] = std::cos(angle);
        m.m[0][1] = std::sin(angle);
        m.m[1][0] = -std::sin(angle);
        m.m[1][1] = std::cos(angle);
        frames.push_back(m);
    }
    // The frames are keyed by the full path (40 12), but writeAnimation is given (12) as the path
    // that places the node, as checked below.
    plugin().animationMap[pathOf({40, 12})] = frames;
    // 100 frames at 40 ms give a duration of 4.0 and timestamps from 0 to 3960.
    plugin().frameCount = 100;

    writeScene([&] { plugin().writeAnimation(pathOf({40, 12}), pathOf({12}), "link"); });
    EXPECT_EQ(placementAnswer.askedFor.count, 1);  // the one-level path places the node
    EXPECT_EQ(placementAnswer.askedFor.ids[0], 12);
    EXPECT_EQ(placementAnswer.bottomUp, PRO_B_TRUE);

    const scenereader::Scene scene = scenereader::parseFile("animation.zvs");
    const scenereader::Node& group = *scene.findGroup("node");
    ASSERT_EQ(group.count("animation"), 1u);
    const scenereader::Node& animation = group.child("animation");
    EXPECT_EQ(animation.type, "fbx_animation");
    EXPECT_EQ(animation.name, "link");
    std::vector<std::string> names;
    for (const scenereader::Param& param : animation.params) {
        names.push_back(param.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"start_time", "duration", "folder", "matrices", "timestamps"}));
    EXPECT_EQ(animation.param("start_time").asInt(), 0);
    EXPECT_EQ(animation.param("duration").asFloat(), 4.0f);
    EXPECT_EQ(animation.param("folder").asString(), "Creo animation");

    const scenereader::Value& matrices = animation.param("matrices");
    // One element is a whole matrix of 16 numbers, so the element count equals the number of
    // frames.
    ASSERT_EQ(matrices.width, 16u);
    ASSERT_EQ(matrices.elementCount(), 100u);
    const std::vector<double> written = matrices.doubles();
    for (int i = 0; i < 100; ++i) {
        PlacementMatrix expected;
        multiplyMatrix(frames[i], expected, inverse);  // M x Q
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(written[16 * i + k], asWritten(expected.m[k / 4][k % 4])) << "frame " << i << " element " << k;
        }
    }
    // Frame 0 has not turned yet: relative to the node's placement, a quarter turn back.
    EXPECT_EQ(written[0], 0.0);
    EXPECT_EQ(written[1], -1.0);

    const scenereader::Value& timestamps = animation.param("timestamps");
    EXPECT_EQ(timestamps.encoding, 'i');
    ASSERT_EQ(timestamps.elementCount(), 100u);
    const std::vector<int> times = timestamps.ints();
    EXPECT_EQ(std::vector<int>(times.begin(), times.begin() + 3), (std::vector<int>{0, 40, 80}));
    EXPECT_EQ(times.back(), 3960);
}

TEST_F(MechanismAnimationTest, TheBytesOfASmallRecord)
{
    // Only two matrices but a frame count of 3: the matrices come from the entry, while the
    // duration 3/25 = 0.12 and the three timestamps come from frameCount.
    plugin().animationMap[pathOf({7})] = {translation(1, 2, 3), translation(4, 5, 6)};
    plugin().frameCount = 3;
    // Q is then a shift by -1 -2 -3, so the first frame becomes the identity and the second a
    // shift of 3 3 3.
    placementAnswer.matrix = translation(1, 2, 3);
    const std::string text = writeScene([&] { plugin().writeAnimation(pathOf({7}), pathOf({7}), "arm"); });
    const size_t begin = text.find("animation ");
    ASSERT_NE(begin, std::string::npos);
    // The block runs from "animation " up to and including the first "}\n" after it.
    const std::string block = text.substr(begin, text.find("}\n", begin) + 2 - begin);
    // Frames M x Q: the first at the node's placement, the second moved by 3 3 3;
    // three times as an int block (tag "\x01\x02\x03i", count 3, then 0 40 80).
    const std::string expected = std::string("animation \"fbx_animation\"  \"arm\" {\n"
                                             "  \"start_time\" 0,\n"
                                             "  \"duration\" 0.12,\n"
                                             "  \"folder\" \"Creo animation\",\n"
                                             "  \"matrices\" [\n"
                                             "   1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1, 1 0 0 0 0 1 0 0 0 0 1 0 3 3 3 1 ],\n"
                                             "  \"timestamps\" [\n"
                                             "   \x01\x02\x03i") +
                                 std::string("\x03\0\0\0\0\0\0\0\x28\0\0\0\x50\0\0\0", 16) + " ],\n }\n";
    EXPECT_EQ(block, expected);
}

TEST_F(MechanismAnimationTest, NoRecordWithoutFramesOrWithoutAUsablePlacement)
{
    plugin().animationMap[pathOf({7})] = {translation(1, 2, 3), translation(4, 5, 6)};
    plugin().frameCount = 2;
    struct Case {
        const char* what;
        std::vector<int> key;
        ProError status;
        PlacementMatrix placement;
    };
    PlacementMatrix flat = PlacementMatrix::identity();
    // With row 0 all zero the determinant is 0, so invertPlacementMatrix fails.
    flat.m[0][0] = flat.m[0][1] = flat.m[0][2] = 0.0;  // no inverse
    const Case cases[] = {
        {"no frames for the path", {8}, PRO_TK_NO_ERROR, PlacementMatrix::identity()},
        {"the top path has no frames", {}, PRO_TK_NO_ERROR, PlacementMatrix::identity()},
        {"the host gives no placement", {7}, PRO_TK_GENERAL_ERROR, PlacementMatrix::identity()},
        {"the placement cannot be inverted", {7}, PRO_TK_NO_ERROR, flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placementAnswer.status = c.status;
        placementAnswer.matrix = c.placement;
        // Each case writes a new file, so a count of zero belongs to that case alone.
        writeScene([&] { plugin().writeAnimation(pathOf(c.key), pathOf(c.key), "arm"); });
        EXPECT_EQ(scenereader::parseFile("animation.zvs").findGroup("node")->count("animation"), 0u);
    }
    // Without a running request nothing is written (and nothing breaks).
    plugin().writeAnimation(pathOf({7}), pathOf({7}), "arm");
}

TEST_F(MechanismAnimationTest, FrameCountsDecideTheTimesAndEveryCallWritesAgain)
{
    plugin().animationMap[pathOf({7})] = {translation(1, 2, 3), translation(4, 5, 6), translation(7, 8, 9)};
    struct Case {
        int32_t frameCount;
        size_t times;
        float duration;
    } cases[] = {{0, 0, 0.0f}, {-3, 0, -3 * (1.0f / 25)}, {2, 2, 2 * (1.0f / 25)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameCount);
        plugin().frameCount = c.frameCount;
        writeScene([&] {
            plugin().writeAnimation(pathOf({7}), pathOf({7}), "arm");
            // Two calls for the same path write two records: nothing keeps track of records
            // already written.
            plugin().writeAnimation(pathOf({7}), pathOf({7}), "arm");
        });
        const scenereader::Scene scene = scenereader::parseFile("animation.zvs");
        const scenereader::Node& group = *scene.findGroup("node");
        ASSERT_EQ(group.count("animation"), 2u);
        for (const scenereader::Node* animation : group.childrenOf("animation")) {
            // The matrices always number the entry's three, whatever frameCount is.
            EXPECT_EQ(animation->param("matrices").elementCount(), 3u);  // every matrix of the entry
            EXPECT_EQ(animation->param("timestamps").elementCount(), c.times);
            EXPECT_EQ(animation->param("duration").asFloat(), c.duration);
        }
    }
}
