// The assembly walk and the geometry export together, on the bundled sample
// assembly: an automatic Update after an Export with no model changed sends
// every model group with its transform and no geometry; a changed model's
// groups come with their objects again, and only those.
#include "assembly_test_support.h"
#include "request_test_support.h"
#include "standin_fixture.h"

namespace {

using namespace assemblytest;
using namespace requesttest;

const std::string kGearbox = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/gearbox.xml";

// Model groups (flag 0x400 when they carry geometry) below a node, depth first:
// "name[flags]:objects:has transform".
// The triangle objects below a node (its NURBS objects left out).
std::size_t triangleObjects(const scenereader::Node& node)
{
    std::size_t count = 0;
    for (const scenereader::Node* object : node.findAll("object")) {
        count += object->child("geometry").type == "triangles" ? 1 : 0;
    }
    return count;
}

void modelGroups(const scenereader::Node& node, std::vector<std::string>& out)
{
    for (const scenereader::Node& child : node.children) {
        if (child.kind != "group") {
            continue;
        }
        if (!child.flags() || *child.flags() != 0x8000u) {
            std::string line = child.name + (child.flags() ? "[400]" : "") + ":" +
                               std::to_string(triangleObjects(child)) +
                               (child.hasTransform() ? ":placed" : ":unplaced");
            out.push_back(line);
        } else {
            modelGroups(child, out);
        }
    }
}

std::vector<std::string> modelGroups(const std::string& scenePath)
{
    const scenereader::Scene scene = scenereader::parseFile(scenePath);
    std::vector<std::string> out;
    modelGroups(*scene.findGroup("gearbox"), out);
    return out;
}

class AssemblyGeometryTest : public standintest::StandinTest {};

TEST_F(AssemblyGeometryTest, AnUpdateSendsTheGeometryOfChangedModelsAlone)
{
    WorkFolder folder;
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(kGearbox);
    for (int i = 0; i < 4; ++i) {
        host->script().models().chooseSimprep("FULL");
    }
    ASSERT_EQ(host->initialize(), 0);

    // Render puts the model set into Zelvane; the Export fills the stamp cache
    // afresh, with the same stamps.
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
    const std::string path = folder / "gearbox.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    const std::vector<std::string> everything = {
        "housing[400]:1:placed", "shaft[400]:1:placed",   "gear[400]:1:placed",
        "bearing[400]:1:placed", "bearing[400]:1:placed", "shaft_assembly[400]:1:placed",
        "bolt[400]:1:placed",    "bolt[400]:1:placed",    "gearbox[400]:1:placed"};
    EXPECT_EQ(modelGroups(path), everything);

    // Nothing changed: every component's model group with its transform and
    // no object; the assembly's own geometry is always sent.
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);
    // The housing changes: its group alone gets its object back.
    host->session().setVerstamp(*host->session().find("housing"), "2");
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Update"), 0);

    const std::vector<std::string> saved = savedScenes();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(modelGroups(saved[0]), everything);
    EXPECT_EQ(modelGroups(saved[1]),
              (std::vector<std::string>{"housing:0:placed", "shaft:0:placed", "gear:0:placed", "bearing:0:placed",
                                        "bearing:0:placed", "shaft_assembly:0:placed", "bolt:0:placed", "bolt:0:placed",
                                        "gearbox[400]:1:placed"}));
    EXPECT_EQ(modelGroups(saved[2]),
              (std::vector<std::string>{"housing[400]:1:placed", "shaft:0:placed", "gear:0:placed", "bearing:0:placed",
                                        "bearing:0:placed", "shaft_assembly:0:placed", "bolt:0:placed", "bolt:0:placed",
                                        "gearbox[400]:1:placed"}));
    // A bolt without its geometry still stands where it did.
    const scenereader::Scene update = scenereader::parseFile(saved[1]);
    const std::vector<const scenereader::Node*> bolts = update.findGroup("gearbox")->findAll("group");
    std::vector<Matrix> boltPlacements;
    for (const scenereader::Node* group : bolts) {
        if (group->name == "bolt") {
            boltPlacements.push_back(transformOf(*group));
        }
    }
    ASSERT_EQ(boltPlacements.size(), 2u);
    expectMatrix(boltPlacements[0], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -30, 20, 50, 1});
    expectMatrix(boltPlacements[1], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 30, 20, 50, 1});

    EXPECT_TRUE(host->script().unused().empty());
    host->terminate();
    EXPECT_EQ(host->liveAllocations(), 0u);
    EXPECT_TRUE(host->errors().empty());
}

}  // namespace
