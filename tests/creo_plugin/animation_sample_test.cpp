// The sample assembly exported with its mechanism animation
// (sim/creo_host/samples/gearbox.fra, 100 frames): the shaft assembly turns
// once about its axis, the gear on it slides, one bolt turns, the housing and
// the other bolt never move. The user turns the prompt on in the settings
// dialog; Export then asks for the frame file first.
#include "assembly_test_support.h"
#include "request_test_support.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace assemblytest;
using namespace requesttest;

const std::string kSamples = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/";

size_t lineOf(const std::vector<std::string>& transcript, const std::string& start)
{
    const auto found = std::find_if(transcript.begin(), transcript.end(),
                                    [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    return static_cast<size_t>(found - transcript.begin());
}

}  // namespace

TEST(AnimationSample, ExportCarriesOneRecordPerMovingNode)
{
    WorkFolder folder;
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(kSamples + "gearbox.xml");
    std::string error;
    ASSERT_TRUE(host->script().load(kSamples + "gearbox_export.txt", error)) << error;
    ASSERT_TRUE(host->script().parse("dialog Zelvane_Settings\n"
                                     "  check ZelVane_Mechanism_Prompt_Check on\n"
                                     "  press Zelvane_OK\n"
                                     "end\n"
                                     "file_open " + kSamples + "gearbox.fra\n"
                                     "dialog Zelvane_Animation\n"
                                     "  press Zelvane_Animation_Browse\n"
                                     "  press Zelvane_Animation_Export\n"
                                     "end\n",
                                     error))
        << error;
    ASSERT_EQ(host->initialize(), 0);
    ASSERT_EQ(host->runCommand("ZV8_Plugin_Settings"), 0);
    const std::string path = folder / "gearbox.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    // The animation dialog comes before anything of the request.
    EXPECT_LT(lineOf(host->transcript(), "dialog Zelvane_Animation shown"),
              lineOf(host->transcript(), "choose a simplified representation"));

    const scenereader::Scene scene = scenereader::parseFile(path);
    const std::vector<const scenereader::Node*> records = scene.root().findAll("animation");
    // The shaft assembly's group, the sliding gear's model group and the
    // turning bolt's, each record right before its group's transform. The
    // housing, the second bolt and the parts that only turn with the shaft
    // assembly never move: no record.
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::string> animated;
    for (const scenereader::Node* group : scene.root().findAll("group")) {
        if (group->count("animation") == 1) {
            animated.push_back(group->name);
            const scenereader::Param* placed = group->findParam("transform");
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(group->child("animation").seq + 1, placed->seq) << group->name;
            EXPECT_EQ(group->child("animation").name, group->name);
        }
    }
    EXPECT_EQ(animated, (std::vector<std::string>{"shaft_assembly", "gear", "bolt"}));
    const scenereader::Node& shaft = *scene.findGroup("shaft_assembly");
    ASSERT_EQ(shaft.count("animation"), 1u);
    const scenereader::Node& record = shaft.child("animation");
    EXPECT_EQ(record.type, "fbx_animation");
    EXPECT_EQ(record.name, "shaft_assembly");
    const scenereader::Param* transform = shaft.findParam("transform");
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(record.seq + 1, transform->seq) << "the record stands right before the group's transform";

    EXPECT_EQ(record.param("duration").asFloat(), 4.0f);
    const scenereader::Value& times = record.param("timestamps");
    EXPECT_EQ(times.encoding, 'i');
    ASSERT_EQ(times.elementCount(), 100u);
    EXPECT_EQ(times.ints()[25], 1000);

    // Relative to the group's placement (a quarter turn about z at 40 0 25),
    // frame i is the turn of 3.6 i degrees about the shaft's axis: frame 25
    // a quarter turn, frame 50 half a turn.
    const scenereader::Value& matrices = record.param("matrices");
    ASSERT_EQ(matrices.elementCount(), 100u);
    const std::vector<double> all = matrices.doubles();
    auto frame = [&](size_t i) {
        Matrix m{};
        std::copy(all.begin() + 16 * i, all.begin() + 16 * (i + 1), m.begin());
        return m;
    };
    EXPECT_EQ(frame(0), translation(0, 0, 0));
    EXPECT_EQ(frame(25), turnZ(0, 0, 0));
    EXPECT_EQ(frame(50), product(turnZ(0, 0, 0), turnZ(0, 0, 0)));
    for (size_t i = 0; i < 100; ++i) {
        const double angle = std::acos(-1.0) * 2.0 * static_cast<double>(i) / 100.0;
        const Matrix m = frame(i);
        EXPECT_NEAR(m[0], std::cos(angle), 1e-6) << "frame " << i;
        EXPECT_NEAR(m[1], std::sin(angle), 1e-6) << "frame " << i;
        EXPECT_NEAR(std::fabs(m[12]) + std::fabs(m[13]) + std::fabs(m[14]), 0.0, 1e-5) << "the shaft turns in place";
    }
    // The frame file's own placement for frame 25: the group's turned a quarter more.
    expectMatrix(product(frame(25), turnZ(40, 0, 25)), product(turnZ(0, 0, 0), turnZ(40, 0, 25)));

    host->terminate();
    EXPECT_TRUE(host->script().unused().empty());
    EXPECT_TRUE(host->errors().empty());
    EXPECT_EQ(host->liveAllocations(), 0u);
}
