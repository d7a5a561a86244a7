// The live-link source: instance lists and statuses, the choice among the
// running instances, starting Zelvane and polling for it, the ports it tries
// and the texts of its failures. The live library is the scripted one of
// fake_live_library.h, loaded through the real loader from a registry file.
#include "RepeatLinkFactory.h"

#include "fake_live_library.h"
#include "live_library_loader.h"
#include "live_link_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <vector>

#include "native_path.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef FAKE_LIVE_LIBRARY_PATH
#error "FAKE_LIVE_LIBRARY_PATH must name the scripted live library"
#endif

namespace {

using fakelive::FakeQuery;
using livetest::Installation;
using livetest::ScopedEnv;
using livetest::ScopedRegistry;
using livetest::TempFolder;

// Every wait of the factory, with the number of instance lists asked for by
// then, so the order of polls and waits shows.
struct SleepRecord {
    int ms;
    int listCallsSoFar;
};
// Every wait the factory asks for lands here. Only LinkTest::SetUp clears it, so the tests outside
// that fixture must not read it.
std::vector<SleepRecord> sleeps;
// Points at the query object inside the loaded scripted library while a LinkTest runs. SetUp and
// TearDown reset it so that recordSleep never reads through a pointer into a library that has been
// unloaded.
const FakeQuery* sleepWitness = nullptr;

// Stands in for real sleeping: the factory's waits return at once, and each records the fake's
// list count at that moment, or -1 without a witness.
void recordSleep(int ms) { sleeps.push_back({ms, sleepWitness ? sleepWitness->listCalls : -1}); }

// Lifts the two protected steps into public view so they can be driven without loading any
// library.
class TestFactory : public tnx::RepeatLinkFactory {
public:
    // The defaults are 20 tries and 1000 ms. As ZelvaneNotSeenWithinThePollsScansTheRegistryPorts
    // shows, 20 tries mean one list before the launch plus 19 polls, each followed by a wait.
    explicit TestFactory(int tries = 20, int waitMs = 1000) : RepeatLinkFactory(tries, waitMs, &recordSleep) {}
    using RepeatLinkFactory::queryInstances;
    using RepeatLinkFactory::selectInstance;
};

// For example, instanceXml(9, 90, 9000) yields one instance element with version_major 9,
// process_id 90 and livelink_port 9000.
std::string instanceXml(int version, int64_t pid, int port)
{
    return "<instance><version_major>" + std::to_string(version) + "</version_major><process_id>" +
           std::to_string(pid) + "</process_id><livelink_port>" + std::to_string(port) + "</livelink_port></instance>";
}

// With no instances this yields "<instances></instances>", the list in which no instance is
// running.
std::string listXml(const std::vector<std::string>& instances)
{
    std::string xml = "<instances>";
    for (const std::string& instance : instances)
        xml += instance;
    return xml + "</instances>";
}

// Root and camera have no children of their own. That is what the selection counts as an empty
// scene.
const std::string kEmptyScene = "<status><scene><root/><camera/></scene></status>";

// Puts one node with the given name under root, three levels below the status element, with its
// modelset flag set to state.
std::string showing(const std::string& modelSet, const char* state = "active")
{
    return std::string("<status><scene><root><node name=\"") + modelSet + "\" modelset=\"" + state +
           "\"/></root></scene></status>";
}

// ---------------------------------------------------------------------------
// Searching the status texts.

TEST(FindModelSet, LooksDepthLevelsDeepAndSkipsInactiveBranches)
{
    struct Case {
        const char* xml;
        int depth;
        bool found;
    };
    // Depth counts the root as level 1: a depth of 1 looks only at the root, and a node three
    // levels down needs 4. A modelset flag must be absent or exactly "active", and an inactive
    // element's subtree is not searched.
    const Case cases[] = {
        {"<s name=\"M\"/>", 1, true},
        {"<s name=\"M\"/>", 0, false},
        {"<s><a><b><m name=\"M\"/></b></a></s>", 4, true},          // three levels below the root
        {"<s><a><b><c><m name=\"M\"/></c></b></a></s>", 4, false},  // four levels below
        {"<s><a><b><m name=\"M\"/></b></a></s>", 3, false},
        {"<s><a><m name=\"M\"/></a></s>", 3, true},
        {"<s><a modelset=\"inactive\"><m name=\"M\"/></a></s>", 4, false},  // not searched below
        {"<s><m name=\"M\" modelset=\"inactive\"/></s>", 4, false},
        {"<s><m name=\"M\" modelset=\"Active\"/></s>", 4, false},
        {"<s><m name=\"m\"/></s>", 4, false},  // case-sensitive
        {"<s><m name=\"M\" modelset=\"active\"/></s>", 4, true},
    };
    for (const Case& c : cases) {
        tinyxml2::XMLDocument doc;
        // Asserting the parse keeps a mistyped case from passing as "not found".
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.xml;
        EXPECT_EQ(tnx::findModelSet(doc.RootElement(), "M", c.depth) != nullptr, c.found) << c.xml << " " << c.depth;
    }
}

TEST(FindModelSet, TakesTheFirstMatchInDocumentOrder)
{
    tinyxml2::XMLDocument doc;
    // The deep match sits in the first branch and the shallow one in a later sibling, so the
    // search is depth-first in document order, not level by level.
    doc.Parse("<s><a><m name=\"M\" id=\"deep\"/></a><m name=\"M\" id=\"shallow\"/></s>");
    const tinyxml2::XMLElement* found = tnx::findModelSet(doc.RootElement(), "M", 4);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->Attribute("id"), "deep");
}

TEST(FindDescendantElement, SearchesDepthFirstWithoutLimit)
{
    tinyxml2::XMLDocument doc;
    doc.Parse("<i><a><b><c><d><x id=\"1\"/></d></c></b></a><x id=\"2\"/></i>");
    const tinyxml2::XMLElement* found = tnx::findDescendantElement(doc.RootElement(), "x");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->Attribute("id"), "1");
    // The root itself is a candidate, and names are compared case-sensitively.
    EXPECT_EQ(tnx::findDescendantElement(doc.RootElement(), "i"), doc.RootElement());
    EXPECT_EQ(tnx::findDescendantElement(doc.RootElement(), "X"), nullptr);
}

// ---------------------------------------------------------------------------
// The instance list.

TEST(QueryInstances, KeepsAcceptedVersionsInListOrder)
{
    FakeQuery query;
    // The versions are listed as 7, 9, 10, 8, and the range 8..9 is inclusive at both ends. So 9
    // and 8 survive, in list order, not sorted by version.
    query.lists = {listXml(
        {instanceXml(7, 70, 7000), instanceXml(9, 90, 9000), instanceXml(10, 100, 10000), instanceXml(8, 80, 8000)})};
    TestFactory factory;
    factory.setVersionRange(8, 9);
    std::vector<tnx::LiveInstance> instances = factory.queryInstances(&query);
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].version_major, 9);
    EXPECT_EQ(instances[0].process_id, 90);
    EXPECT_EQ(instances[0].livelink_port, 9000);
    EXPECT_EQ(instances[1].process_id, 80);
}

TEST(QueryInstances, MalformedTextsNeverCrash)
{
    struct Case {
        std::string text;
        size_t count;
        int64_t pid;
        int port;
    };
    // An instance counts only if its version_major reads as a number in range. That element may
    // sit deeper inside the instance, and " 9abc" reads as 9. A version with a child element, or
    // one that overflows, drops the instance. In a kept instance, "+12x" reads as 12, an empty
    // port as 0, and a negative port stays negative.
    const Case cases[] = {
        {"<null>", 0, 0, 0},
        {"", 0, 0, 0},
        {"not xml at all", 0, 0, 0},
        {"<instances><instance>", 0, 0, 0},  // unclosed
        {"<instances/>", 0, 0, 0},
        {"<instances><instance/></instances>", 0, 0, 0},  // no version: 0, out of range
        {"<instances><instance><version_major/></instance></instances>", 0, 0, 0},
        {"<instances><instance><version_major><v/>9</version_major></instance></instances>", 0, 0, 0},
        {"<instances><instance><version_major>9</version_major></instance></instances>", 1, 0, 0},
        {"<instances><instance><version_major> 9abc</version_major><process_id>+12x</process_id>"
         "<livelink_port></livelink_port></instance></instances>",
         1, 12, 0},
        {"<instances><instance><deep><version_major>9</version_major></deep><process_id>5</process_id>"
         "<livelink_port>-3</livelink_port></instance></instances>",
         1, 5, -3},
        {"<instances><instance><version_major>99999999999999999999</version_major></instance></instances>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh query and factory, so no list or range leaks between texts.
        FakeQuery query;
        query.lists = {c.text};
        TestFactory factory;
        factory.setVersionRange(8, 9);
        std::vector<tnx::LiveInstance> instances = factory.queryInstances(&query);
        ASSERT_EQ(instances.size(), c.count) << c.text;
        if (c.count == 1) {
            EXPECT_EQ(instances[0].version_major, 9) << c.text;
            EXPECT_EQ(instances[0].process_id, c.pid) << c.text;
            EXPECT_EQ(instances[0].livelink_port, c.port) << c.text;
        }
    }
}

// ---------------------------------------------------------------------------
// Choosing an instance.

struct SelectionCase {
    const char* what;
    std::string modelSet;
    bool preferAny;
    std::vector<std::pair<int, std::string>> instances;  // version and status; "" for no status
    int64_t chosen;                                      // process id; 0 for none
    // The expected value of foundModelSet after the choice.
    bool found;
};

TEST(SelectInstance, ChoosesNamedThenAnyThenEmpty)
{
    // Rank: an instance showing the named model set comes first. With preferAny, any instance
    // whose status parses comes next, alongside empty scenes. Otherwise only empty scenes qualify.
    // Within a rank the highest version wins, and on equal versions the first listed. An empty
    // name never counts as found. Version 6 searches one level less deep than 8 or 9.
    const SelectionCase cases[] = {
        {"render: both show a scene", "", false, {{8, showing("A")}, {9, showing("B")}}, 0, false},
        {"render: both empty, highest wins", "", false, {{8, kEmptyScene}, {9, kEmptyScene}}, 2, false},
        {"update: named beats a higher empty", "M", true, {{8, showing("M")}, {9, kEmptyScene}}, 1, true},
        {"update: any when nobody shows it", "M", true, {{8, showing("A")}, {9, kEmptyScene}}, 2, false},
        {"update: any beats a higher empty", "M", true, {{9, showing("A")}, {8, kEmptyScene}}, 1, false},
        {"equal versions: first in the list", "", false, {{9, kEmptyScene}, {9, kEmptyScene}}, 1, false},
        {"named needs a name", "", true, {{9, showing("")}}, 1, false},
        {"inactive model set", "M", false, {{9, showing("M", "inactive")}}, 0, false},
        {"status missing: counts for nothing", "M", true, {{9, ""}, {8, showing("M")}}, 2, true},
        {"status not xml: counts only as any", "M", true, {{9, "<<<"}}, 1, false},
        {"status not xml: not empty", "", false, {{9, "<<<"}}, 0, false},
        {"root without child is not empty", "", false, {{9, "<status/>"}}, 0, false},
        {"children without children is empty", "", false, {{9, "<s><scene><a/><b/></scene></s>"}}, 1, false},
        {"version 6 looks one level less deep",
         "M",
         false,
         {{6, "<s><scene><root><n name=\"M\"/></root></scene></s>"}},
         0,
         false},
        {"version 6 sees two levels down", "M", false, {{6, "<s><scene><n name=\"M\"/></scene></s>"}}, 1, true},
    };
    for (const SelectionCase& c : cases) {
        FakeQuery query;
        std::vector<tnx::LiveInstance> instances;
        // Process ids are 1, 2, … in list order, so "chosen" in a case is the position plus one.
        for (size_t i = 0; i < c.instances.size(); ++i) {
            tnx::LiveInstance instance;
            instance.version_major = c.instances[i].first;
            instance.process_id = static_cast<int64_t>(i + 1);
            instance.livelink_port = 5000 + static_cast<int>(i);
            instances.push_back(instance);
            // An empty text leaves the query with no status at all for that process, which differs
            // from a status that does not parse.
            if (!c.instances[i].second.empty())
                query.statuses[instance.process_id] = c.instances[i].second;
        }
        TestFactory factory;
        factory.setModelSetName(c.modelSet);
        factory.setPreferAnyInstance(c.preferAny);
        tnx::LiveInstance chosen = factory.selectInstance(&query, instances);
        EXPECT_EQ(chosen.process_id, c.chosen) << c.what;
        EXPECT_EQ(factory.foundModelSet(), c.found) << c.what;
        // When nothing qualifies, a default instance comes back, with version 0 and process id 0.
        if (c.chosen == 0) {
            EXPECT_EQ(chosen.version_major, 0) << c.what;
        }
        // Every instance that opens is closed exactly once, whether or not it was chosen.
        EXPECT_EQ(query.closeCalls, static_cast<int>(c.instances.size())) << c.what;
    }
}

TEST(SelectInstance, AnInstanceThatDoesNotOpenIsNotClosed)
{
    FakeQuery query;
    // Process 1 has the higher version but refuses to open. It is still tried, as the opened list
    // shows, but it is skipped and not closed, so process 2 is chosen.
    query.refused = {1};
    query.statuses[1] = kEmptyScene;
    query.statuses[2] = kEmptyScene;
    std::vector<tnx::LiveInstance> instances(2);
    instances[0] = {9, 1, 100};
    instances[1] = {8, 2, 200};
    TestFactory factory;
    EXPECT_EQ(factory.selectInstance(&query, instances).process_id, 2);
    EXPECT_EQ(query.opened, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(query.closeCalls, 1);
}

TEST(SelectInstance, PreferAnyStartsFalse)
{
    FakeQuery query;
    query.statuses[1] = showing("A");
    std::vector<tnx::LiveInstance> instances(1);
    instances[0] = {9, 1, 100};
    // In the default mode only the named set or an empty scene qualifies, so a scene showing "A"
    // under an empty name yields no choice.
    TestFactory factory;  // preferAnyInstance never set
    EXPECT_EQ(factory.selectInstance(&query, instances).version_major, 0);
}

// ---------------------------------------------------------------------------
// Opening the scene against the scripted live library.

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading first drops any library a previous test left loaded. loadFake and
        // getLiveSceneApi would otherwise hand back that stale copy.
        unloadLiveLibrary();
        sleeps.clear();
        sleepWitness = nullptr;
        resources = tmp.makeFolder("resources");
        livetest::writeFile(tmp / "not-executable", "plain text");
#ifndef _WIN32
        // Clearing the execute bits makes launching this file fail.
        chmod((tmp / "not-executable").c_str(), 0644);
#endif
    }
    void TearDown() override
    {
        // Unloads before the members are destroyed, so the library goes before its registry entry
        // and folder.
        unloadLiveLibrary();
        livetest::closeLog();
        sleepWitness = nullptr;
    }

    // An installation whose live library is the scripted one and whose
    // executable starts (and does nothing) unless told otherwise.
    Installation installation() const
    {
        Installation install;
        install.version = 9;
        // The bin folder is the folder holding the scripted library.
        install.binFolder = std::filesystem::u8path(nativePath(FAKE_LIVE_LIBRARY_PATH)).parent_path().u8string();
#ifdef _WIN32
        // The probe program, which does nothing without its marker variable.
        install.binName = nativePath(ZV_PROCESS_PROBE);
#else
        // /bin/true exits at once with success, so a launch succeeds without any real program.
        install.binName = "/bin/true";
#endif
        install.resourceFolder = resources;
        return install;
    }

    void useRegistry(const Installation& install)
    {
        // Without this order the new registry would save the old one's value and later restore
        // that value rather than the original.
        registry.reset();  // the old one restores the variable first
        registry.reset(new ScopedRegistry(tmp / "registry.xml", install));
    }

    // Loads the library the factory will use, so a test can script it.
    fakelive::FakeRoot* loadFake()
    {
        // getLiveSceneApi(8, 9) loads the library through the real loader. Only after that does
        // the loader expose the root object that the fake implements.
        if (getLiveSceneApi(8, 9) == nullptr || liveLibraryLoader() == nullptr)
            return nullptr;
        auto* root = static_cast<fakelive::FakeRoot*>(liveLibraryLoader()->root);
        // From here on, each recorded sleep carries this query's list count.
        sleepWitness = &root->query;
        return root;
    }

    static void renderSetup(tnx::RepeatLinkFactory& factory)
    {
        factory.setModelSetName("");
        factory.setPreferAnyInstance(false);
        factory.setVersionRange(8, 9);
    }

    static std::vector<int> ports(const fakelive::FakeScene& scene)
    {
        std::vector<int> tried;
        for (const fakelive::ConnectCall& call : scene.connects)
            tried.push_back(call.port);
        return tried;
    }

    // Members are destroyed in reverse order: the registry restores its variable before the
    // temporary folder is removed.
    TempFolder tmp;
    std::string resources;
    std::unique_ptr<ScopedRegistry> registry;
};

TEST_F(LinkTest, WithoutInstallationThereIsNoSceneApi)
{
    TestFactory factory;
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), nullptr);
    // This message ends in a newline, unlike the launch and port failures below.
    EXPECT_EQ(factory.errorMessage(),
              "Failed to connect. Could not get a scene api. Please check your Zelvane installation.\n");
    EXPECT_EQ(liveLibraryLoader(), nullptr);
}

TEST_F(LinkTest, WithoutQueryApiTheLibraryStaysLoaded)
{
    useRegistry(installation());
    // The variable makes the scripted library offer no query interface. The scene API was still
    // found, so the library is not unloaded.
    ScopedEnv noQuery("FAKE_LIVE_NO_QUERY", "1");
    TestFactory factory;
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), nullptr);
    EXPECT_EQ(factory.errorMessage(),
              "Failed to connect. Could not get a query api. Please check your Zelvane installation.\n");
    EXPECT_NE(liveLibraryLoader(), nullptr);
}

TEST_F(LinkTest, ZelvaneThatDoesNotStart)
{
    Installation install = installation();
    install.binName = tmp / "not-executable";
    useRegistry(install);
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    fake->query.lists = {listXml({instanceXml(9, 1, 4711)})};
    // In render mode an instance showing a scene does not qualify, so the factory turns to
    // launching, and the launch fails.
    fake->query.statuses[1] = showing("Other");

    TestFactory factory;
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), nullptr);
    EXPECT_EQ(factory.errorMessage(),
              "Failed to connect. Unabled to launch Zelvane. Please check your Zelvane installation.");
    EXPECT_EQ(fake->scene.ids, (std::vector<unsigned>{1}));
    EXPECT_TRUE(fake->scene.connects.empty());
    // No waits are recorded: after a failed launch there is no polling.
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(liveLibraryLoader()->root, fake);  // still loaded
}

TEST_F(LinkTest, StartedZelvaneSeenAtTheThirdPoll)
{
    useRegistry(installation());
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    const std::string none = listXml({});
    // The first list comes before the launch. Polls 2 and 3 see nothing, and poll 4 sees process
    // 77.
    fake->query.lists = {none, none, none, listXml({instanceXml(9, 77, 4711)})};
    fake->query.statuses[77] = kEmptyScene;
    fake->scene.acceptedPorts = {4711};

    TestFactory factory(20, 7);
    renderSetup(factory);
    tnxScene_api* scene = factory.openScene();
    EXPECT_EQ(scene, &fake->scene);
    EXPECT_EQ(factory.errorMessage(), "");
    EXPECT_FALSE(factory.foundModelSet());
    // One list before the start, then three polls, each followed by a wait.
    EXPECT_EQ(fake->query.listCalls, 4);
    ASSERT_EQ(sleeps.size(), 3u);
    for (size_t i = 0; i < sleeps.size(); ++i) {
        EXPECT_EQ(sleeps[i].ms, 7);
        // The waits follow list calls 2, 3 and 4, so a wait also follows the poll that first sees
        // the instance.
        EXPECT_EQ(sleeps[i].listCallsSoFar, static_cast<int>(i) + 2);
    }
    ASSERT_EQ(fake->scene.connects.size(), 1u);
    EXPECT_EQ(fake->scene.connects[0].host, "localhost");
    EXPECT_EQ(fake->scene.connects[0].port, 4711);
    EXPECT_EQ(fake->scene.connects[0].option, 4);

    // A second open returns the same interface without contacting Zelvane.
    EXPECT_EQ(factory.openScene(), scene);
    EXPECT_EQ(fake->query.listCalls, 4);
    EXPECT_EQ(fake->scene.connects.size(), 1u);
}

TEST_F(LinkTest, ZelvaneNotSeenWithinThePollsScansTheRegistryPorts)
{
    Installation install = installation();
    install.firstPort = 9000;
    install.lastPort = 9002;
    useRegistry(install);
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    fake->query.lists = {listXml({})};
    fake->scene.acceptedPorts = {9002};

    TestFactory factory(20, 1000);
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), &fake->scene);
    // Twenty tries give 1 + 19 list calls and 19 waits. After that the factory scans the registry
    // range in order until 9002 accepts.
    EXPECT_EQ(fake->query.listCalls, 1 + 19);
    EXPECT_EQ(sleeps.size(), 19u);
    EXPECT_EQ(ports(fake->scene), (std::vector<int>{9000, 9001, 9002}));
    for (const fakelive::ConnectCall& call : fake->scene.connects) {
        EXPECT_EQ(call.host, "127.0.0.1");
        EXPECT_EQ(call.option, 1);
    }
}

TEST_F(LinkTest, PortRangesTried)
{
    struct Case {
        const char* what;
        int first;  // -1: value missing
        int last;
        std::set<int> accepted;
        std::vector<int> tried;
        bool connected;
    };
    // The range is inclusive, and the scan stops at the first port that answers. A missing or
    // inverted bound means no scan at all. The top is capped at 65535, and port 0 is skipped, so
    // 0..2 tries only 1 and 2.
    const Case cases[] = {
        {"only the last answers", 9000, 9002, {9002}, {9000, 9001, 9002}, true},
        {"stops at the first that answers", 9000, 9002, {9000, 9001}, {9000}, true},
        {"none answers", 9000, 9001, {}, {9000, 9001}, false},
        {"no last port", 9000, -1, {9000}, {}, false},
        {"no ports at all", -1, -1, {}, {}, false},
        {"first above last", 9002, 9000, {9000}, {}, false},
        {"range beyond 65535", 65534, 2000000000, {}, {65534, 65535}, false},
        {"range from zero", 0, 2, {2}, {1, 2}, true},
    };
    for (const Case& c : cases) {
        Installation install = installation();
        install.firstPort = c.first;
        install.lastPort = c.last;
        useRegistry(install);
        fakelive::FakeRoot* fake = loadFake();
        ASSERT_NE(fake, nullptr) << c.what;
        // The chosen instance announces port 0, which sends the factory straight to the registry
        // range.
        fake->query.lists = {listXml({instanceXml(9, 5, 0)})};
        fake->query.statuses[5] = kEmptyScene;  // chosen, but announces no port
        fake->scene.acceptedPorts = c.accepted;

        {
            TestFactory factory;
            renderSetup(factory);
            tnxScene_api* scene = factory.openScene();
            EXPECT_EQ(scene != nullptr, c.connected) << c.what;
            EXPECT_EQ(ports(fake->scene), c.tried) << c.what;
            if (!c.connected) {
                EXPECT_EQ(factory.errorMessage(),
                          "Failed to connect. Could not connect on any known port. Please check your Zelvane "
                          "installation and Live Link settings.")
                    << c.what;
            }
            // An instance was found without a launch, so no wait happens.
            EXPECT_TRUE(sleeps.empty()) << c.what;
        }  // a connected factory disconnects and unloads here
        // The next case's registry takes effect only if the library is loaded afresh.
        unloadLiveLibrary();
    }
}

TEST_F(LinkTest, ARefusedAnnouncedPortFailsWithoutScanning)
{
    Installation install = installation();
    install.firstPort = 9000;
    install.lastPort = 9002;
    useRegistry(install);
    ScopedEnv journal("FAKE_LIVE_JOURNAL", tmp / "journal");
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    fake->query.lists = {listXml({instanceXml(9, 5, 4711)})};
    fake->query.statuses[5] = kEmptyScene;

    TestFactory factory;
    renderSetup(factory);
    EXPECT_EQ(factory.openScene(), nullptr);
    // A refused announced port ends the attempt: the registry range 9000..9002 is not tried.
    EXPECT_EQ(ports(fake->scene), (std::vector<int>{4711}));
    EXPECT_EQ(factory.errorMessage(),
              "Failed to connect. Could not connect on any known port. Please check your Zelvane installation "
              "and Live Link settings.");

    // Dropping the interface neither disconnects nor unloads; a later open
    // starts over on the same library.
    factory.closeScene();
    // closeScene after a failed open leaves the library loaded.
    EXPECT_EQ(liveLibraryLoader()->root, fake);
    fake->scene.acceptedPorts = {4711};
    EXPECT_EQ(factory.openScene(), &fake->scene);
    EXPECT_EQ(factory.errorMessage(), "");
    // The second open lists again and connects.
    EXPECT_EQ(fake->query.listCalls, 2);
    // An empty journal means the scripted library recorded neither a disconnect nor a destroy.
    EXPECT_EQ(livetest::readFile(tmp / "journal"), "");
}

TEST_F(LinkTest, ClosingDisconnectsThenUnloads)
{
    useRegistry(installation());
    ScopedEnv journal("FAKE_LIVE_JOURNAL", tmp / "journal");
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    fake->query.lists = {listXml({instanceXml(9, 5, 4711)})};
    fake->query.statuses[5] = showing("Bracket");
    fake->scene.acceptedPorts = {4711};
    {
        TestFactory factory;
        factory.setModelSetName("Bracket");
        factory.setPreferAnyInstance(true);
        factory.setVersionRange(8, 9);
        ASSERT_EQ(factory.openScene(), &fake->scene);
        EXPECT_TRUE(factory.foundModelSet());
    }  // the destructor closes
    EXPECT_EQ(liveLibraryLoader(), nullptr);
    // The destructor disconnects before it destroys, in that order.
    EXPECT_EQ(livetest::readFile(tmp / "journal"), "disconnect\ndestroy\n");
}

// What disconnectLive says is kept: a scene that did not arrive whole leaves
// the link marked broken until the next connection.
TEST_F(LinkTest, ClosingKeepsWhetherTheSceneArrivedWhole)
{
    useRegistry(installation());
    for (const bool arrived : {true, false}) {
        SCOPED_TRACE(arrived ? "arrived" : "broken off");
        // The previous pass ended with the factory's destruction, so each pass loads the library
        // again.
        fakelive::FakeRoot* fake = loadFake();
        ASSERT_NE(fake, nullptr);
        fake->query.lists = {listXml({instanceXml(9, 5, 4711)})};
        fake->query.statuses[5] = showing("Bracket");
        fake->scene.acceptedPorts = {4711};
        // Scripts what the disconnect reports: whether the scene arrived whole.
        fake->scene.disconnectAnswer = arrived;
        TestFactory factory;
        factory.setModelSetName("Bracket");
        factory.setPreferAnyInstance(true);
        factory.setVersionRange(8, 9);
        EXPECT_FALSE(factory.linkBroken());
        ASSERT_EQ(factory.openScene(), &fake->scene);
        factory.closeScene();
        EXPECT_EQ(factory.linkBroken(), !arrived);
        EXPECT_EQ(factory.errorMessage(),
                  arrived ? "" : "The connection to Zelvane broke off: the scene did not arrive whole.");
        factory.closeScene();  // a second close changes nothing
        EXPECT_EQ(factory.linkBroken(), !arrived);
    }
}

TEST_F(LinkTest, VersionsOutsideTheRangeAreNeverOpened)
{
    useRegistry(installation());
    fakelive::FakeRoot* fake = loadFake();
    ASSERT_NE(fake, nullptr);
    // Version 10 is listed first and outranks 9, but it lies outside 8..9. It is neither opened
    // nor connected, although its port would accept.
    fake->query.lists = {listXml({instanceXml(10, 10, 1010), instanceXml(9, 9, 909)})};
    fake->query.statuses[10] = kEmptyScene;
    fake->query.statuses[9] = kEmptyScene;
    fake->scene.acceptedPorts = {909, 1010};

    TestFactory factory;
    renderSetup(factory);
    ASSERT_NE(factory.openScene(), nullptr);
    EXPECT_EQ(fake->query.opened, (std::vector<int64_t>{9}));
    EXPECT_EQ(ports(fake->scene), (std::vector<int>{909}));
}

}  // namespace
