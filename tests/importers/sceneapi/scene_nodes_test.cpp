// The import-options node: the load block it writes, option by option, in
// the order the importer reads them.
#include "DefaultRTModule.h"
#include "memory_scene.h"
#include "recording_scene.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh recording client. emitted(node) gives the calls the node writes, one
// string per call, and scene exposes the fake's calls list and its refuseBlocks switch.
class SceneNodesTest : public ::testing::Test, protected client_fakes::RecordingClient {};

// The block of a node fresh from its constructor.
Calls defaultBlock()
{
    // Index 0 is beginLoad and index 12 is endLoad, so option k of the eleven sits at index k.
    // Each option line holds name, type code and value: 7 goes with on/off options written as 1 or
    // 0, 6 with import_up_vector, and 3 with meter_scale.
    return {"beginLoad tnxrtopt.so",
            "setParameter import_mode 7 1",
            "setParameter import_merge_groups 7 1",
            "setParameter import_merge_objects 7 1",
            "setParameter import_up_vector 6 0",
            "setParameter meter_scale 3 1",
            "setParameter import_keep_original 7 0",
            "setParameter import_center_geometry 7 1",
            "setParameter import_snap_to_ground 7 0",
            "setParameter import_adjust_camera 7 1",
            "setParameter import_adjust_environment 7 1",
            "setParameter ext 7 1",
            "endLoad"};
}

// Two writes of the same node must give the same block.
TEST_F(SceneNodesTest, FreshImportOptionsWriteElevenOptionsInOrder)
{
    tnx::DefaultRTModule options;
    EXPECT_EQ(emitted(options), defaultBlock());
    // Writing does not change the node.
    EXPECT_EQ(emitted(options), defaultBlock());
}

TEST_F(SceneNodesTest, EachSetterChangesOnlyItsOwnOption)
{
    // set changes a fresh node, line is the block index of the one option it should alter, and
    // expected is that entry's new text.
    struct Case {
        void (*set)(tnx::DefaultRTModule&);
        size_t line;  // index in the block
        const char* expected;
    };
    const Case cases[] = {
        {[](tnx::DefaultRTModule& m) { m.setImportMode(false); }, 1, "setParameter import_mode 7 0"},
        {[](tnx::DefaultRTModule& m) { m.setMergeGroups(false); }, 2, "setParameter import_merge_groups 7 0"},
        {[](tnx::DefaultRTModule& m) { m.setMergeObjects(false); }, 3, "setParameter import_merge_objects 7 0"},
        {[](tnx::DefaultRTModule& m) { m.setUpVector(5); }, 4, "setParameter import_up_vector 6 5"},
        {[](tnx::DefaultRTModule& m) { m.setMeterScale(39.370079f); }, 5, "setParameter meter_scale 3 39.370079"},
        {[](tnx::DefaultRTModule& m) { m.setKeepOriginal(true); }, 6, "setParameter import_keep_original 7 1"},
        {[](tnx::DefaultRTModule& m) { m.setSnapToGround(true); }, 8, "setParameter import_snap_to_ground 7 1"},
        {[](tnx::DefaultRTModule& m) { m.setAdjustCamera(false); }, 9, "setParameter import_adjust_camera 7 0"},
        {[](tnx::DefaultRTModule& m) {
             m.setAdjustEnvironment(true);  // the last call wins
             m.setAdjustEnvironment(false);
         },
         10, "setParameter import_adjust_environment 7 0"},
        {[](tnx::DefaultRTModule& m) { m.setExt(false); }, 11, "setParameter ext 7 0"},
    };
    // Each case starts from its own node so one setter does not leak into later cases;
    // SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        tnx::DefaultRTModule options;
        c.set(options);
        Calls expected = defaultBlock();
        // For setUpVector(5), index 4 becomes "setParameter import_up_vector 6 5", and the other
        // twelve entries must stay as in the default block.
        expected[c.line] = c.expected;
        EXPECT_EQ(emitted(options), expected);
    }
}

TEST_F(SceneNodesTest, BlockIsClosedEvenWhenRefused)
{
    // With the fake refusing blocks, the node is still expected to write every option and the
    // closing endLoad.
    scene.refuseBlocks = true;
    tnx::DefaultRTModule options;
    EXPECT_EQ(emitted(options), defaultBlock());
}

TEST_F(SceneNodesTest, ReservedOperationsDoNothing)
{
    tnx::DefaultRTModule options;
    // Calls recorded before this point are cleared, so the check covers only the two reserved
    // operations.
    scene.calls.clear();
    options.reservedNodeOp1();
    EXPECT_FALSE(options.reservedNodeOp2());
    EXPECT_TRUE(scene.calls.empty());
}

TEST(ImportOptionsBytes, FreshNodeRightAfterTheVersion)
{
    client_fakes::MemoryScene source;
    tnx::tnxSceneapi_oo client(source);
    // mark() starts the window that since() returns. Only the bytes written by addNode are
    // compared, not what the client wrote while being built.
    source.mark();
    tnx::DefaultRTModule options;
    client.addNode(&options);
    // At the top of the file parameters are quoted and end in a comma.
    EXPECT_EQ(source.since(), "load \"tnxrtopt.so\" {\n"
                              "\"import_mode\" on,\n"
                              "\"import_merge_groups\" on,\n"
                              "\"import_merge_objects\" on,\n"
                              "\"import_up_vector\" 0,\n"
                              "\"meter_scale\" 1,\n"
                              "\"import_keep_original\" off,\n"
                              "\"import_center_geometry\" on,\n"
                              "\"import_snap_to_ground\" off,\n"
                              "\"import_adjust_camera\" on,\n"
                              "\"import_adjust_environment\" on,\n"
                              "\"ext\" on,\n"
                              "}\n");
}

TEST(ImportOptionsBytes, ExportValuesReadBack)
{
    client_fakes::MemoryScene source;
    tnx::tnxSceneapi_oo client(source);
    tnx::DefaultRTModule options;
    options.setMergeGroups(false);
    options.setMergeObjects(false);
    options.setUpVector(2);
    options.setMeterScale(39.370079f);
    options.setKeepOriginal(true);
    options.setSnapToGround(true);
    options.setExt(false);
    client.addNode(&options);

    // Parses the whole byte stream, not only a marked part, and takes the load block under the
    // root.
    const scenereader::Scene scene = scenereader::parseBytes(source.bytes());
    const scenereader::Node& load = scene.root().child("load");
    EXPECT_EQ(load.name, "tnxrtopt.so");
    // Values are given as the text read back. meter_scale was set to 39.370079 but is expected as
    // 39.3701, and EXPECT_FLOAT_EQ allows only four float ULPs (about 1.5e-5 near 39). So the
    // value read back must be the six-digit one, not the one that was set.
    const std::vector<std::pair<std::string, std::string>> expected = {{"import_mode", "on"},
                                                                       {"import_merge_groups", "off"},
                                                                       {"import_merge_objects", "off"},
                                                                       {"import_up_vector", "2"},
                                                                       {"meter_scale", "39.3701"},
                                                                       {"import_keep_original", "on"},
                                                                       {"import_center_geometry", "on"},
                                                                       {"import_snap_to_ground", "on"},
                                                                       {"import_adjust_camera", "on"},
                                                                       {"import_adjust_environment", "on"},
                                                                       {"ext", "off"}};
    // ASSERT stops the test on a count mismatch, so the loop never indexes past params.
    ASSERT_EQ(load.params.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const scenereader::Param& param = load.params[i];
        SCOPED_TRACE(param.name);
        EXPECT_EQ(param.name, expected[i].first);
        const std::string& value = expected[i].second;
        // on/off rows must parse as Bool; every other row, import_up_vector included, is compared
        // as a float.
        if (value == "on" || value == "off") {
            EXPECT_EQ(param.value.type, scenereader::ValueType::Bool);
            EXPECT_EQ(param.value.asBool(), value == "on");
        } else {
            EXPECT_FLOAT_EQ(param.value.asFloat(), std::stof(value));
        }
    }
}

}  // namespace
