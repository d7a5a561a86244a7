// The sample assembly exported with its mechanism animation
// (sim/creo_host/samples/gearbox.fra, 100 frames): the shaft assembly turns
// once about its axis (its group and its own geometry, the gear's key, each
// carry the record), the gear on it slides, one bolt turns, the housing and
// the other bolt never move. The user turns the prompt on in the settings
// dialog; Export then asks for the frame file first.
#include "assembly_test_support.h"
#include "request_test_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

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

// The frame file's matrices of one component, frame by frame: the twelve
// numbers of each record of that path, read as single-precision numbers into
// the first three columns of rows 1 to 4.
std::vector<Matrix> framesOf(const std::string& file, const std::string& record)
{
    std::vector<Matrix> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(record, 0) != 0)
            continue;
        std::istringstream numbers(line.substr(record.size()));
        Matrix m{};
        for (int i = 0; i < 12; ++i) {
            float value = 0.0f;
            numbers >> value;
            m[4 * (i / 3) + i % 3] = value;
        }
        m[15] = 1.0;
        EXPECT_TRUE(numbers) << line;
        frames.push_back(m);
    }
    return frames;
}

// The scene file carries a matrix's numbers with six significant digits.
void expectWritten(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::fabs(expected[i]))) << "element " << i;
}

// Frame i of a record's "matrices".
Matrix frameOf(const scenereader::Node& record, size_t i)
{
    const std::vector<double> all = record.param("matrices").doubles();
    Matrix m{};
    std::copy(all.begin() + 16 * i, all.begin() + 16 * (i + 1), m.begin());
    return m;
}

// The sample host, its mechanism prompt turned on in the settings dialog and
// `frameFile` chosen in the animation dialog that Export shows first.
std::unique_ptr<sim::CreoHost> startAnimatedSample(const std::string& frameFile)
{
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(kSamples + "gearbox.xml");
    std::string error;
    EXPECT_TRUE(host->script().load(kSamples + "gearbox_export.txt", error)) << error;
    EXPECT_TRUE(host->script().parse("dialog Zelvane_Settings\n"
                                     "  check ZelVane_Mechanism_Prompt_Check on\n"
                                     "  press Zelvane_OK\n"
                                     "end\n"
                                     "file_open " +
                                         frameFile +
                                         "\n"
                                         "dialog Zelvane_Animation\n"
                                         "  press Zelvane_Animation_Browse\n"
                                         "  press Zelvane_Animation_Export\n"
                                         "end\n",
                                     error))
        << error;
    EXPECT_EQ(host->initialize(), 0);
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Settings"), 0);
    return host;
}

}  // namespace

TEST(AnimationSample, ExportCarriesOneRecordPerMovingNode)
{
    WorkFolder folder;
    auto host = startAnimatedSample(kSamples + "gearbox.fra");
    const std::string path = folder / "gearbox.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    // The animation dialog comes before anything of the request.
    EXPECT_LT(lineOf(host->transcript(), "dialog Zelvane_Animation shown"),
              lineOf(host->transcript(), "choose a simplified representation"));

    const scenereader::Scene scene = scenereader::parseFile(path);
    const std::vector<const scenereader::Node*> records = scene.root().findAll("animation");
    // The shaft assembly's group, the sliding gear's model group, the shaft
    // assembly's own model group beside its group, and the turning bolt's,
    // each record right before its group's transform. The housing, the second
    // bolt and the parts that only turn with the shaft assembly never move:
    // no record.
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::string> animated;
    std::vector<const scenereader::Node*> groups;
    for (const scenereader::Node* group : scene.root().findAll("group")) {
        if (group->count("animation") == 1) {
            std::ostringstream named;
            named << group->name << "[" << std::hex << group->flags().value_or(0) << "]";
            animated.push_back(named.str());
            groups.push_back(group);
            const scenereader::Param* placed = group->findParam("transform");
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(group->child("animation").seq + 1, placed->seq) << group->name;
            EXPECT_EQ(group->child("animation").name, group->name);
            EXPECT_EQ(group->child("animation").type, "fbx_animation");
        }
    }
    EXPECT_EQ(animated,
              (std::vector<std::string>{"shaft_assembly[8000]", "gear[400]", "shaft_assembly[400]", "bolt[400]"}));
    ASSERT_EQ(groups.size(), 4u);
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
    auto frame = [&](size_t i) { return frameOf(record, i); };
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

    // The shaft assembly's own geometry stands beside its group with the same
    // placement and carries the same record.
    const scenereader::Node& own = *groups[2];
    expectMatrix(transformOf(own), turnZ(40, 0, 25));
    EXPECT_EQ(own.child("animation").param("matrices").doubles(), matrices.doubles());
    EXPECT_EQ(own.child("animation").param("timestamps").ints(), times.ints());

    const std::string frames = kSamples + "gearbox.fra";
    // The gear: keyed by its full path (12 22), placed by its one-level path
    // (22): relative to its place in the shaft assembly it only slides along
    // the shaft, to 5 above that place in frame 25.
    const scenereader::Node& gear = *groups[1];
    expectMatrix(transformOf(gear), translation(0, 0, 30));
    const std::vector<Matrix> gearFrames = framesOf(frames, "Part: 2 (12 22)");
    ASSERT_EQ(gearFrames.size(), 100u);
    ASSERT_EQ(gear.child("animation").param("matrices").elementCount(), 100u);
    double lowest = 1e9, highest = -1e9;
    for (size_t i = 0; i < 100; ++i) {
        const Matrix slide = frameOf(gear.child("animation"), i);
        expectWritten(slide, translation(0, 0, gearFrames[i][14] - 30));
        lowest = std::min(lowest, slide[14]);
        highest = std::max(highest, slide[14]);
    }
    expectMatrix(frameOf(gear.child("animation"), 25), translation(0, 0, 5));
    EXPECT_GT(highest - lowest, 5.0) << "the gear slides";

    // The turning bolt is the first one (13 at -30 20 50); the second never moves.
    const scenereader::Node& bolt = *groups[3];
    const Matrix boltPlace = translation(-30, 20, 50);
    expectMatrix(transformOf(bolt), boltPlace);
    const std::vector<Matrix> boltFrames = framesOf(frames, "Part: 1 (13)");
    ASSERT_EQ(boltFrames.size(), 100u);
    const scenereader::Node& turning = bolt.child("animation");
    ASSERT_EQ(turning.param("matrices").elementCount(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        // Placed, every frame is the frame file's matrix of the bolt.
        SCOPED_TRACE("bolt frame " + std::to_string(i));
        expectWritten(product(frameOf(turning, i), boltPlace), boltFrames[i]);
    }
    // Frame 25: the bolt's placement turned about z by the frame file's
    // angle, a quarter turn.
    const Matrix file25 = boltFrames[25];
    const double angle = std::atan2(file25[1], file25[0]);
    EXPECT_NEAR(angle, std::acos(-1.0) / 2, 1e-6);
    const Matrix turned = {
        std::cos(angle), std::sin(angle), 0, 0, -std::sin(angle), std::cos(angle), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(frameOf(turning, 25), turned);
    expectMatrix(product(frameOf(turning, 25), boltPlace), product(turned, boltPlace));

    host->terminate();
    EXPECT_TRUE(host->script().unused().empty());
    EXPECT_TRUE(host->errors().empty());
    EXPECT_EQ(host->liveAllocations(), 0u);
}

// A frame file that announces far more frames than it holds: the frames held
// give the timestamps and the duration, so the export costs what two frames
// cost and its records read back. One that announces a negative count has
// none: no record carries a negative duration.
TEST(AnimationSample, AnAnnouncedCountIsCutToTheFramesHeldAndANegativeOneToNone)
{
    struct Case {
        const char* announced;
        float duration;
        std::vector<int32_t> timestamps;
    };
    const Case cases[] = {
        {"frames: 2147483647", 2.0f / 25.0f, {0, 40}},
        {"frames: -5", 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        WorkFolder folder;
        std::ifstream sample(kSamples + "gearbox.fra");
        std::ostringstream twoFrames;
        std::string line;
        int sections = 0;
        while (std::getline(sample, line) && !(line.rfind("MaFrame", 0) == 0 && ++sections > 2)) {
            twoFrames << (line.rfind("frames:", 0) == 0 ? c.announced : line) << "\n";
        }
        const std::string frameFile = folder / "announced.fra";
        writeFile(frameFile, twoFrames.str());
        auto host = startAnimatedSample(frameFile);
        const std::string path = folder / "gearbox.zvs";
        EXPECT_EQ(runExport(*host, path), kFinishedText);

        const scenereader::Scene scene = scenereader::parseFile(path);
        const std::vector<const scenereader::Node*> records = scene.root().findAll("animation");
        ASSERT_EQ(records.size(), 4u);
        for (const scenereader::Node* record : records) {
            SCOPED_TRACE(record->name);
            EXPECT_EQ(record->param("duration").asFloat(), c.duration);
            EXPECT_EQ(record->param("timestamps").ints(), c.timestamps);
            EXPECT_EQ(record->param("matrices").elementCount(), 2u);
        }
        host->terminate();
        EXPECT_TRUE(host->errors().empty());
        EXPECT_EQ(host->liveAllocations(), 0u);
    }
}
