// Exporting an assembly through the simulated host with the built plug-in:
// the group tree with its flags and transforms, simplified representations,
// what cannot be written, exceptions raised inside the walk's callbacks, and
// the host records left after each request.
#include "assembly_test_support.h"
#include "request_test_support.h"

namespace {

using namespace assemblytest;
using namespace requesttest;

typedef std::map<std::string, std::size_t> Counts;

// The stamps the plug-in keeps between requests are the only host records
// left after a request; after the host ends the plug-in, none is left.
void expectOnlyStamps(sim::CreoHost& host, std::size_t stamps)
{
    const Counts expected = stamps ? Counts{{"verstamp", stamps}} : Counts();
    EXPECT_EQ(host.liveAllocationsByKind(), expected);
    host.terminate();
    EXPECT_EQ(host.liveAllocations(), 0u);
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

const scenereader::Node& modelGroup(const scenereader::Scene& scene, const std::string& name)
{
    const scenereader::Node* group = scene.findGroup(name);
    if (!group)
        throw std::runtime_error("no group " + name);
    return *group;
}

TEST(AssemblyExport, WritesOneFlaggedGroupPerSubassemblyWithItsPlacementInTheEnclosingGroup)
{
    WorkFolder folder;
    auto host = startHost(EngineFixture().xml());
    const std::string path = folder / "engine.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const scenereader::Scene scene = scenereader::parseFile(path);
    const scenereader::Node& engine = modelGroup(scene, "engine");
    EXPECT_EQ(groupTree(engine), "crank[8000]{arm[8000]}");
    EXPECT_FALSE(engine.flags().has_value());
    // The cameras come first, then the components.
    EXPECT_EQ(engine.children.front().kind, "camera");
    const scenereader::Node& crank = modelGroup(scene, "crank");
    expectMatrix(transformOf(crank), turnZ(0, 50, 0));
    expectMatrix(transformOf(modelGroup(scene, "arm")), turnX(10, 0, 0));
    // A sub-assembly's transform is the last statement of its group.
    EXPECT_EQ(crank.params.back().name, "transform");
    EXPECT_GT(crank.params.back().seq, crank.children.back().seq);
    expectOnlyStamps(*host, allEngineComponents().size());
}

TEST(AssemblyExport, ExcludedSubassemblyKeepsItsGroupAndTransform)
{
    WorkFolder folder;
    EngineFixture fixture;
    fixture.engineExtra = "<simprep id='5' name='NO_CRANK'><item path='20' action='exclude'/></simprep>";
    auto host = startHost(fixture.xml());
    const std::string path = folder / "engine.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const scenereader::Scene scene = scenereader::parseFile(path);
    EXPECT_EQ(groupTree(modelGroup(scene, "engine")), "crank[8000]{arm[8000]}");
    expectMatrix(transformOf(modelGroup(scene, "crank")), turnZ(0, 50, 0));
    // One representation: nobody was asked.
    for (const std::string& line : host->transcript())
        EXPECT_EQ(line.find("simplified representation"), std::string::npos);
    // The excluded crank's entry holds no stamp: it counts as changed until sent.
    expectOnlyStamps(*host, allEngineComponents().size() - 1);
}

TEST(AssemblyExport, CancellingTheChoiceOfRepresentationWritesNothing)
{
    WorkFolder folder;
    EngineFixture fixture;
    fixture.engineExtra = "<simprep id='1' name='A'/><simprep id='2' name='B'/><simprep id='3' name='C'/>";
    auto host = startHost(fixture.xml());
    host->script().models().cancelSimprep();
    const std::string path = folder / "engine.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    EXPECT_FALSE(exists(path));
    const auto& transcript = host->transcript();
    EXPECT_NE(
        std::find(transcript.begin(), transcript.end(), "choose a simplified representation of engine: cancelled"),
        transcript.end());
    expectOnlyStamps(*host, 0);
}

TEST(AssemblyExport, ModelOfUnknownTypeWritesNothingButKeepsItsStamp)
{
    WorkFolder folder;
    auto host = startHost(EngineFixture().xml());
    host->failFunction("ProMdlTypeGet", "crank");
    const std::string path = folder / "engine.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    EXPECT_EQ(groupTree(modelGroup(scenereader::parseFile(path), "engine")), "");
    expectOnlyStamps(*host, 5);  // 10, 20, 60, 61, 70: nothing below the crank is visited
}

TEST(AssemblyExport, ComponentsBelowTheTwentyFifthLevelAreLeftOut)
{
    // a0 holds a1, which holds a2, ... a26: a component path holds 25 ids, so
    // a26, at the 26th level, has none.
    std::ostringstream xml;
    xml << "<creo_session current='a0'>";
    for (int level = 0; level < 26; ++level)
        xml << "<model name='a" << level << "' type='assembly' verstamp='1'><component id='" << 100 + level
            << "' model='a" << level + 1 << "' placement='" << matrixText(translation(1, 0, 0)) << "'/></model>";
    xml << "<model name='a26' type='part' verstamp='1'/></creo_session>";
    WorkFolder folder;
    auto host = startHost(xml.str());
    const std::string path = folder / "deep.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const scenereader::Scene scene = scenereader::parseFile(path);
    int depth = 0;
    for (const scenereader::Node* group = &modelGroup(scene, "a0"); group; ++depth) {
        const scenereader::Node* inner = nullptr;
        for (const scenereader::Node& child : group->children)
            if (child.kind == "group")
                inner = &child;
        if (inner)
            expectMatrix(transformOf(*inner), translation(1, 0, 0));
        group = inner;
    }
    EXPECT_EQ(depth, 26);  // the top group and the 25 levels a1 to a25
    expectOnlyStamps(*host, 25);
}

// An exception inside any callback of the walk fails the Export: nothing
// more is written, the new file goes, the earlier scene at the path stays byte
// for byte, the dialog says the export failed and no stamp is kept, so the
// next Update sends every component.
TEST(AssemblyExport, AnExceptionInsideTheWalkFailsTheExportAndKeepsTheEarlierScene)
{
    struct Case {
        const char* raising;  // host function that raises inside a callback
        std::size_t stamps;   // stamps kept
    };
    const Case cases[] = {
        // The component visit raises before its stamp.
        {"ProMdlNameGet", 0},
        // The filter raises while it holds the layers of the block, before
        // any component is visited.
        {"ProLayerDisplaystatusGet", 0},
        // The crank's own visit raises inside its group, after the stamps
        // of the components visited up to it were taken: they go too.
        {"ProSolidFeatVisit", 0},
        // The representation's items visit raises before anything is opened.
        {"ProAsmcomppathInit", 0},
    };
    const std::string earlier = "an earlier scene, kept byte for byte\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raising);
        WorkFolder folder;
        EngineFixture fixture;
        fixture.engineExtra = "<layer name='SHOWN'/><simprep id='5' name='SOME' default='include'><item path='60' "
                              "action='exclude'/></simprep>";
        std::string xml = fixture.xml();
        xml.replace(xml.find("<component id='10' "), 19, "<component id='10' layers='SHOWN' ");
        auto host = startHost(xml);
        host->throwInsideCallbacks(c.raising);
        const std::string path = folder / "engine.zvs";
        writeFile(path, earlier);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runExport(*host, path), kFailedText);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("stopped the request"), std::string::npos);
        EXPECT_EQ(readFile(path), earlier);
        // No new file is left beside it.
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"engine.zvs", "zelvane8_plugin_settings.xml"}));
        expectOnlyStamps(*host, c.stamps);
    }
}

}  // namespace
