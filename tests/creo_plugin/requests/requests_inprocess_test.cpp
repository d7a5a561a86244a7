// The requests run in this process against a minimal host, so the plug-in's
// own state can be watched in the middle of a request (from a host call) and
// after it: the update mark, the request's client, the version-stamp cache.
#include "hooked_host.h"
#include "request_test_support.h"
#include "requests/requests.h"
#include "standin_fixture.h"

#include "commands/commands.h"
#include "platform/text.h"
#include "tnxSceneapi_oo.h"
#include "platform/process.h"
#include "process_control.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <stdexcept>
#include <vector>

namespace {

using namespace requesttest;

// A non-empty stamp cache entry, so a test can see whether a request emptied it.
void seedVerstampCache(CreoPlugin& plugin)
{
    ComponentPath path = {};
    path.count = 1;
    path.ids[0] = 42;
    plugin.verstampCache[path] = nullptr;
}

class InProcessRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.reset(new WorkFolder());
        registry.reset(new livetest::ScopedEnv("ZELVANE_REGISTRY", *folder / "no-registry.xml"));
        ASSERT_EQ(host.start(ZV_SOURCE_ROOT), 0);
        ASSERT_NE(ThePlugin, nullptr);
    }
    void TearDown() override
    {
        registry.reset();
        folder.reset();
    }

    CreoPlugin& plugin() { return *ThePlugin; }

    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<livetest::ScopedEnv> registry;
    HookedHost host;
};

TEST_F(InProcessRequestTest, UpdateIsMarkedWhileItRunsAndUnmarkedHoweverItEnds)
{
    struct Case {
        const char* what;
        bool modelCurrent;
        const char* throwingCall;  // a host call that raises, or null
    };
    const Case cases[] = {
        {"no current model", false, nullptr},
        {"no Zelvane", true, nullptr},
        {"an error in the middle", true, "ProModeCurrentGet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.modelCurrent = c.modelCurrent;
        std::vector<bool> marks;  // the mark as each host call saw it
        host.hook = [&](const std::string& call) {
            marks.push_back(plugin().isUpdating());
            if (c.throwingCall && call == c.throwingCall) {
                throw std::runtime_error("host failure");
            }
        };
        if (c.throwingCall) {
            EXPECT_THROW(updateViaLiveLink(plugin()), std::runtime_error);
        } else {
            updateViaLiveLink(plugin());
        }
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks, std::vector<bool>(marks.size(), true));
        EXPECT_FALSE(plugin().isUpdating());
        EXPECT_EQ(plugin().sceneClient(), nullptr);
    }

    // The command's action ends the same way and lets nothing through.
    host.hook = [](const std::string& call) {
        if (call == "ProMdlNameGet") {
            throw std::runtime_error("host failure");
        }
    };
    EXPECT_EQ(onUpdateCommand(0, nullptr), 0);
    EXPECT_FALSE(plugin().isUpdating());
}

TEST_F(InProcessRequestTest, RenderAndExportAreNeverMarkedAsUpdating)
{
    plugin().pluginSettings.exportPath = platform::utf8ToWide(*folder / "box.zvs");
    std::vector<bool> marks;
    host.hook = [&](const std::string&) { marks.push_back(plugin().isUpdating()); };
    renderViaLiveLink(plugin());
    EXPECT_TRUE(exportToFile(plugin()));
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks, std::vector<bool>(marks.size(), false));
}

TEST_F(InProcessRequestTest, ExportHoldsItsClientOnlyWhileItRunsAndSwitchesToBinaryArrays)
{
    const std::string path = *folder / "box.zvs";
    plugin().pluginSettings.exportPath = platform::utf8ToWide(path);
    seedVerstampCache(plugin());
    // While the cameras are written, the request's client is the plug-in's:
    // an array written through it now lands in the model group as a binary block.
    bool sawClient = false;
    host.hook = [&](const std::string& call) {
        if (call == "ProViewMatrixGet" && !sawClient && plugin().sceneClient()) {
            sawClient = true;
            plugin().sceneClient()->setParameter("probe", std::vector<float>{1.0f, 2.0f, 3.0f});
        }
    };
    EXPECT_TRUE(exportToFile(plugin()));
    EXPECT_TRUE(sawClient);
    EXPECT_EQ(plugin().sceneClient(), nullptr);
    EXPECT_TRUE(plugin().verstampCache.empty());  // Export starts the cache afresh
    EXPECT_EQ(plugin().unitFactor, 1000.0f);

    const scenereader::Scene scene = scenereader::parseFile(path);
    const scenereader::Node* group = scene.findGroup("box");
    ASSERT_NE(group, nullptr);
    const scenereader::Value& probe = group->param("probe");
    EXPECT_NE(probe.encoding, 0);  // binary block
    EXPECT_EQ(probe.floats(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

// The scene is written into a new file beside the chosen one; an export that
// fails while writing removes that file and leaves an earlier scene at the
// chosen path as it was.
TEST_F(InProcessRequestTest, ExportThatFailsWhileWritingKeepsTheEarlierFileAndLeavesNoOther)
{
    for (const bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "over an earlier scene" : "new file");
        const std::string path = *folder / "box.zvs";
        const std::string earlier = "// an earlier scene\n";
        if (earlierFile) {
            writeFile(path, earlier);
        }
        plugin().pluginSettings.exportPath = platform::utf8ToWide(path);
        std::vector<std::string> whileWriting;
        host.hook = [&](const std::string& call) {
            if (call == "ProViewMatrixGet") {
                whileWriting = folder->entries();
                throw std::runtime_error("host failure");
            }
        };
        EXPECT_FALSE(exportToFile(plugin()));
        // One file more while the scene was written: the new one, not the chosen path.
        EXPECT_EQ(whileWriting.size(), earlierFile ? 2u : 1u);
        EXPECT_EQ(std::count(whileWriting.begin(), whileWriting.end(), "box.zvs"), earlierFile ? 1 : 0);
        EXPECT_EQ(folder->entries(), earlierFile ? std::vector<std::string>{"box.zvs"} : std::vector<std::string>{});
        if (earlierFile) {
            EXPECT_EQ(readFile(path), earlier);
        }
        EXPECT_EQ(plugin().sceneClient(), nullptr);
        host.hook = nullptr;
    }
}

// The last step fails: a folder took the chosen path while the scene was
// written, so the new file cannot replace it. The failure is told on the
// error stream with the chosen path, and the new file goes.
TEST_F(InProcessRequestTest, ExportWhoseFileCannotReplaceTheTargetLeavesNoFile)
{
    const std::string path = *folder / "box.zvs";
    plugin().pluginSettings.exportPath = platform::utf8ToWide(path);
    host.hook = [&](const std::string& call) {
        if (call == "ProViewMatrixGet") {
            std::filesystem::create_directories(path + "/inside");
        }
    };
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(exportToFile(plugin()));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("the scene file \"" + path + "\" was not written"), std::string::npos) << told;
    EXPECT_EQ(folder->entries(), std::vector<std::string>{"box.zvs"});
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
}

#ifndef _WIN32
// The new file gets the earlier scene's mode through the file written, never
// by its name: a link put at that name while the scene is written leaves the
// file the link names as it was.
TEST_F(InProcessRequestTest, ExportGivesTheModeToTheFileItWroteNotToWhatItsNameNamesLater)
{
    const std::string path = *folder / "box.zvs";
    const std::string kept = *folder / "private.txt";
    writeFile(path, "// an earlier scene\n");
    writeFile(kept, "not for the scene");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    plugin().pluginSettings.exportPath = platform::utf8ToWide(path);
    bool swapped = false;
    host.hook = [&](const std::string& call) {
        for (const std::string& name : folder->entries()) {
            if (call == "ProViewMatrixGet" && !swapped && name.rfind(".zv", 0) == 0) {
                std::filesystem::remove(*folder / name);
                std::filesystem::create_symlink(kept, *folder / name);
                swapped = true;
            }
        }
    };
    exportToFile(plugin());
    EXPECT_TRUE(swapped);
    struct stat status;
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile(kept), "not for the scene");
}
#endif

TEST_F(InProcessRequestTest, EarlyEndsLeaveTheCacheAndTheUnitFactorAlone)
{
    // An Export without a path ends before it reads the model.
    seedVerstampCache(plugin());
    plugin().unitFactor = 7.0f;
    EXPECT_TRUE(exportToFile(plugin()));
    EXPECT_TRUE(host.calls.empty());
    // Without a current model every request ends at once.
    host.modelCurrent = false;
    plugin().pluginSettings.exportPath = platform::utf8ToWide(*folder / "box.zvs");
    EXPECT_TRUE(exportToFile(plugin()));
    renderViaLiveLink(plugin());
    updateViaLiveLink(plugin());
    EXPECT_EQ(plugin().verstampCache.size(), 1u);
    EXPECT_EQ(plugin().unitFactor, 7.0f);
    EXPECT_FALSE(exists(*folder / "box.zvs"));
}

TEST_F(InProcessRequestTest, OnlyRenderEmptiesTheAnimationTableAndItDoesSoFirst)
{
    ComponentPath path = {};
    path.count = 1;
    path.ids[0] = 7;
    plugin().animationMap[path].push_back(PlacementMatrix::identity());
    plugin().pluginSettings.exportPath = platform::utf8ToWide(*folder / "box.zvs");
    host.modelCurrent = false;  // every request ends when it looks for the model
    EXPECT_TRUE(exportToFile(plugin()));
    updateViaLiveLink(plugin());
    EXPECT_EQ(plugin().animationMap.size(), 1u);
    renderViaLiveLink(plugin());
    EXPECT_TRUE(plugin().animationMap.empty());
}

TEST_F(InProcessRequestTest, OnlyAnAssemblyIsWalkedAndTheWalkStartsAtTheTopModel)
{
    plugin().pluginSettings.exportPath = platform::utf8ToWide(*folder / "box.zvs");
    plugin().pluginSettings.selectionMode = 1;  // manual selection is Update's alone
    host.picks = {ComponentPath{}};
    struct Case {
        int mode;
        bool walked;
    };
    const Case cases[] = {{PRO_MODE_PART, false}, {PRO_MODE_SHEET_PART, false}, {3, false}, {PRO_MODE_ASSEMBLY, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        host.mode = c.mode;
        host.calls.clear();
        host.visitedLevels.clear();
        EXPECT_TRUE(exportToFile(plugin()));
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ProSelect"), 0);
        ASSERT_EQ(host.visitedLevels.size(), c.walked ? 1u : 0u);
        if (!c.walked) {
            continue;
        }
        const VisitContext& top = host.visitedLevels[0];
        EXPECT_TRUE(host.visitedWithWalkCallbacks);
        EXPECT_EQ(top.levelModel, host.model());
        EXPECT_EQ(top.path.owner, host.model());
        EXPECT_EQ(top.path.count, 0);
        EXPECT_EQ(top.verstampCache, &plugin().verstampCache);
        EXPECT_NE(top.simprepItems, nullptr);
        EXPECT_FALSE(top.insideSelection);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(top.levelMatrix.m[i][j], i == j ? 1.0 : 0.0);
            }
        }
    }
}

// Against the stand-in Zelvane: Render starts the stamp cache afresh; an
// Update that finds its model set keeps it; one that does not empties it.
class InProcessStandinTest : public standintest::StandinTest {
protected:
    void SetUp() override
    {
        standintest::StandinTest::SetUp();
        folder.reset(new WorkFolder());
        ASSERT_EQ(host.start(ZV_SOURCE_ROOT), 0);
    }
    void TearDown() override
    {
        folder.reset();
        standintest::StandinTest::TearDown();
    }

    std::unique_ptr<WorkFolder> folder;
    HookedHost host;
};

TEST_F(InProcessStandinTest, UpdateKeepsTheStampCacheOnlyWhenZelvaneShowsTheModel)
{
    CreoPlugin& plugin = *ThePlugin;
    seedVerstampCache(plugin);
    renderViaLiveLink(plugin);
    EXPECT_TRUE(plugin.verstampCache.empty());
    ASSERT_EQ(savedScenes().size(), 1u);

    seedVerstampCache(plugin);
    updateViaLiveLink(plugin);
    EXPECT_EQ(plugin.verstampCache.size(), 1u);
    ASSERT_EQ(savedScenes().size(), 2u);
    EXPECT_EQ(importOptions(scenereader::parseFile(savedScenes()[1])), expectedOptions(1, "1000", false, false, false));

    // Another model: the running Zelvane does not show it, but is taken.
    host.modelName = L"lid";
    updateViaLiveLink(plugin);
    EXPECT_TRUE(plugin.verstampCache.empty());
    ASSERT_EQ(savedScenes().size(), 3u);
    EXPECT_EQ(importOptions(scenereader::parseFile(savedScenes()[2])), expectedOptions(1, "1000", false, true, true));
    EXPECT_EQ(instances().size(), 1u);
    EXPECT_FALSE(plugin.isUpdating());
    EXPECT_EQ(plugin.sceneClient(), nullptr);
}

// An Update whose transfer broke off after the stamps were taken must not
// leave them behind: the next Update would send nothing of what Zelvane
// never received. The cache is started afresh, so everything goes again.
TEST_F(InProcessStandinTest, UpdateThatBreaksOffEmptiesTheStampCache)
{
    CreoPlugin& plugin = *ThePlugin;
    renderViaLiveLink(plugin);
    ASSERT_EQ(instances().size(), 1u);
    const int64_t pid = instances()[0].processId;

    // Zelvane still shows the model set, stops reading, and dies while the
    // Update waits for it to take the scene.
    processcontrol::freezeProcess(pid);
    seedVerstampCache(plugin);
    std::thread killer([pid] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        platform::killProcess(pid);
    });
    ::testing::internal::CaptureStdout();
    updateViaLiveLink(plugin);
    const std::string said = ::testing::internal::GetCapturedStdout();
    killer.join();
    EXPECT_EQ(said, "Failed");
    EXPECT_TRUE(plugin.verstampCache.empty());
    EXPECT_FALSE(plugin.isUpdating());
}

TEST_F(InProcessStandinTest, ManualUpdateOfAnAssemblyAsksForPicksAndSeesTheTopAssemblyAmongThem)
{
    CreoPlugin& plugin = *ThePlugin;
    ComponentPath top = {};
    top.owner = host.model();
    ComponentPath part = top;
    part.count = 1;
    part.ids[0] = 5;
    struct Case {
        const char* what;
        int selectionMode;
        int mode;
        std::vector<ComponentPath> picks;
        bool asked;
        bool insideSelection;
    };
    const Case cases[] = {
        {"the top assembly among the picks", 1, PRO_MODE_ASSEMBLY, {part, top}, true, true},
        {"a component alone", 1, PRO_MODE_ASSEMBLY, {part}, true, false},
        {"automatic selection empties the last picks", 0, PRO_MODE_ASSEMBLY, {top}, false, false},
        {"a part is never picked from", 1, PRO_MODE_PART, {top}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plugin.pluginSettings.selectionMode = c.selectionMode;
        host.mode = c.mode;
        host.picks = c.picks;
        host.calls.clear();
        host.visitedLevels.clear();
        updateViaLiveLink(plugin);
        ASSERT_EQ(std::count(host.calls.begin(), host.calls.end(), "ProSelect"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(host.selectOption, "prt_or_asm");
            EXPECT_EQ(host.selectMaxCount, -1);
            EXPECT_TRUE(host.selectExtrasNull);
            EXPECT_EQ(plugin.selection(), host.selectionArray());
            EXPECT_EQ(plugin.selectionCount(), static_cast<int>(c.picks.size()));
        } else {
            EXPECT_EQ(plugin.selection(), nullptr);
            EXPECT_EQ(plugin.selectionCount(), 0);
        }
        ASSERT_EQ(host.visitedLevels.size(), c.mode == PRO_MODE_ASSEMBLY ? 1u : 0u);
        if (c.mode == PRO_MODE_ASSEMBLY) {
            EXPECT_EQ(host.visitedLevels[0].insideSelection, c.insideSelection);
        }
    }

    // The picks stay until the next Update; another request neither asks nor uses them.
    plugin.pluginSettings.selectionMode = 1;
    host.mode = PRO_MODE_ASSEMBLY;
    host.picks = {top};
    updateViaLiveLink(plugin);
    ASSERT_EQ(plugin.selectionCount(), 1);
    host.calls.clear();
    host.visitedLevels.clear();
    plugin.pluginSettings.exportPath = platform::utf8ToWide(*folder / "assembly.zvs");
    EXPECT_TRUE(exportToFile(plugin));
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ProSelect"), 0);
    EXPECT_EQ(plugin.selection(), host.selectionArray());
    EXPECT_EQ(plugin.selectionCount(), 1);
    ASSERT_EQ(host.visitedLevels.size(), 1u);
    EXPECT_FALSE(host.visitedLevels[0].insideSelection);
}

}  // namespace
