// The bundled sample assembly (sim/creo_host/samples/gearbox.xml) exported as
// the export script does, and rendered and updated into the stand-in Zelvane
// as the render script does: the same group tree and transforms each time.
#include "assembly_test_support.h"
#include "request_test_support.h"
#include "standin_fixture.h"

#include <fstream>
#include <iterator>

namespace {

using namespace assemblytest;
using namespace requesttest;

const std::string kSamples = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/";

// The gearbox's group tree: the shaft assembly, turned a quarter about z and
// moved, is the only sub-assembly, its own facets (the gear's key) beside its
// group; every part is a model group with a material group inside, and the
// assembly's own facets come last; the suppressed cover, the hidden oil plug
// and the drawing leave no trace.
const char* const kGearboxTree =
    "housing[400]{housing[10400]} "
    "shaft_assembly[8000]{shaft[400]{shaft[10400]} gear[400]{gear[10400]} bearing[400]{bearing[10400]} "
    "bearing[400]{bearing[10400]}} shaft_assembly[400] "
    "bolt[400]{bolt[10400]} bolt[400]{bolt[10400]} gearbox[400]";

void expectGearboxTree(const scenereader::Scene& scene, const std::string& tree = kGearboxTree)
{
    const scenereader::Node* gearbox = scene.findGroup("gearbox");
    ASSERT_NE(gearbox, nullptr);
    EXPECT_EQ(groupTree(*gearbox), tree);
    expectMatrix(transformOf(*scene.findGroup("shaft_assembly")), turnZ(40, 0, 25));
}

TEST(AssemblySample, ExportsTheGroupTreeAndTransforms)
{
    WorkFolder folder;
    auto host = startGearboxSample("export");
    const std::string path = folder / "gearbox.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    expectGearboxTree(scenereader::parseFile(path));
    // The housing, the shaft assembly and its four parts, two bolts, the drawing.
    EXPECT_EQ(host->liveAllocationsByKind(), (std::map<std::string, std::size_t>{{"verstamp", 9}}));
    EXPECT_TRUE(host->script().unused().empty());
    EXPECT_TRUE(host->errors().empty());
}

class AssemblySampleLiveTest : public standintest::StandinTest {};

TEST_F(AssemblySampleLiveTest, RenderThenUpdateAfterAChangedPartSendTheSameTree)
{
    WorkFolder folder;
    auto host = startGearboxSample("render");
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    EXPECT_EQ(host->session().find("bolt")->verstamp, "2");  // the script's change after the Render
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);
    std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 2u);
    // The Update resends the changed bolts' geometry alone; the other model
    // groups come without it, and the top assembly's own geometry always.
    const std::string updated = "housing shaft_assembly[8000]{shaft gear bearing bearing} shaft_assembly "
                                "bolt[400]{bolt[10400]} bolt[400]{bolt[10400]} gearbox[400]";
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i]);
        const scenereader::Scene scene = scenereader::parseFile(saved[i]);
        EXPECT_EQ(scene.findGroup("gearbox")->flags(), 0x8000u);  // the top group's live flag
        expectGearboxTree(scene, i == 0 ? kGearboxTree : updated);
    }
    // The Update found the model set and kept the cache: its stamps replaced
    // the Render's, which went back to the host.
    EXPECT_EQ(host->liveAllocationsByKind(), (std::map<std::string, std::size_t>{{"verstamp", 9}}));
    EXPECT_TRUE(host->script().unused().empty());
    host->terminate();
    EXPECT_EQ(host->liveAllocations(), 0u);
    EXPECT_TRUE(host->errors().empty());
}

// Render with a representation that leaves out a part (the housing), a
// sub-assembly (the shaft assembly: its own key and, by the default, its
// parts) and a part inside another sub-assembly (the first bolt of a bolt
// pair), then an automatic Update with the representation that includes
// everything: it sends exactly those components' geometry and the top
// model's. Nothing has changed for a second Update, which sends none of them.
TEST_F(AssemblySampleLiveTest, AnUpdateAfterARepresentationSwitchSendsWhatTheRenderLeftOut)
{
    WorkFolder folder;
    std::ifstream sample(kSamples + "gearbox.xml");
    std::string xml((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    const auto insertBefore = [&xml](const std::string& anchor, const std::string& text) {
        const std::size_t at = xml.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        xml.insert(at, text);
    };
    insertBefore("    <simprep id=\"1\" name=\"FULL\"",
                 "    <component id=\"18\" model=\"bolt_pair\" placement=\"1 0 0 0  0 1 0 0  0 0 1 0  0 40 0 1\"/>\n"
                 "    <simprep id=\"3\" name=\"SOME\" default=\"exclude\">\n"
                 "      <item path=\"13\" action=\"include\"/><item path=\"14\" action=\"include\"/>\n"
                 "      <item path=\"18\" action=\"include\"/><item path=\"18 31\" action=\"exclude\"/>\n"
                 "    </simprep>\n");
    insertBefore("</creo_session>",
                 "<model name=\"bolt_pair\" type=\"assembly\" length_unit=\"mm\" verstamp=\"1\">\n"
                 "  <component id=\"31\" model=\"bolt\" placement=\"1 0 0 0  0 1 0 0  0 0 1 0  -10 0 0 1\"/>\n"
                 "  <component id=\"32\" model=\"bolt\" placement=\"1 0 0 0  0 1 0 0  0 0 1 0  10 0 0 1\"/>\n"
                 "</model>\n");
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModelText(xml);
    std::string error;
    ASSERT_TRUE(host->script().parse("simprep SOME\nsimprep FULL\nsimprep FULL\n", error)) << error;
    ASSERT_EQ(host->initialize(), 0);
    for (const char* command : {"ZV8_Plugin_Render", "ZV8_Plugin_Update", "ZV8_Plugin_Update"}) {
        EXPECT_EQ(host->runCommand(command), 0) << command;
    }
    const std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 3u);
    const std::string trees[] = {
        // The Render: the left-out components' groups without geometry.
        "housing shaft_assembly[8000]{shaft gear bearing bearing} shaft_assembly "
        "bolt[400]{bolt[10400]} bolt[400]{bolt[10400]} bolt_pair[8000]{bolt bolt[400]{bolt[10400]}} gearbox[400]",
        // The first Update: what the Render left out, and the top model's.
        "housing[400]{housing[10400]} shaft_assembly[8000]{shaft[400]{shaft[10400]} gear[400]{gear[10400]} "
        "bearing[400]{bearing[10400]} bearing[400]{bearing[10400]}} shaft_assembly[400] "
        "bolt bolt bolt_pair[8000]{bolt[400]{bolt[10400]} bolt} gearbox[400]",
        // The second Update: the top model's alone.
        "housing shaft_assembly[8000]{shaft gear bearing bearing} shaft_assembly "
        "bolt bolt bolt_pair[8000]{bolt bolt} gearbox[400]",
    };
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i]);
        const scenereader::Scene scene = scenereader::parseFile(saved[i]);
        ASSERT_NE(scene.findGroup("gearbox"), nullptr);
        EXPECT_EQ(groupTree(*scene.findGroup("gearbox")), trees[i]);
    }
    EXPECT_TRUE(host->script().unused().empty());
    host->terminate();
    EXPECT_EQ(host->liveAllocations(), 0u);
    EXPECT_TRUE(host->errors().empty());
}

// An exception inside the walk fails the request: Render and Update say
// "Failed", the link is dropped without the scene's end so the stand-in keeps
// nothing of it, and the stamp cache is emptied, so the next Update sends
// everything. Nothing the host handed out is lost.
TEST_F(AssemblySampleLiveTest, AnExceptionInsideTheWalkFailsRenderAndTheStandinKeepsNothing)
{
    WorkFolder folder;
    auto host = startGearboxSample("render");
    host->throwInsideCallbacks("ProMdlNameGet");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed");
    EXPECT_EQ(savedScenes(), std::vector<std::string>{});
    EXPECT_EQ(host->liveAllocationsByKind(), (std::map<std::string, std::size_t>{}));
    host->terminate();
    EXPECT_EQ(host->liveAllocations(), 0u);
    EXPECT_TRUE(host->errors().empty());
}

TEST_F(AssemblySampleLiveTest, AnUpdateWhoseStampComparisonRaisesFailsAndEmptiesTheCache)
{
    WorkFolder folder;
    auto host = startGearboxSample("render");
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    host->throwInsideCallbacks("ProVerstampEqual");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed");
    // Only the Render's scene was kept.
    EXPECT_EQ(savedScenes().size(), 1u);
    // The stamps read for the comparison went back, and the cache was emptied.
    EXPECT_EQ(host->liveAllocationsByKind(), (std::map<std::string, std::size_t>{}));
    host->terminate();
    EXPECT_EQ(host->liveAllocations(), 0u);
    EXPECT_TRUE(host->errors().empty());
}

}  // namespace
