// The assembly walk's filter and steps, driven level by level in this process
// against the simulated host's functions: which components are accepted,
// their paths and placements, the change test with the stamp cache, the
// manual selection, the include decision and the send flag.
#include "assembly_test_support.h"
#include "plugin_test_folder.h"

#include <memory>

namespace {

using namespace assemblytest;

class AssemblyWalkTest : public ::testing::Test {
protected:
    // Starts a host on the fixture with the plug-in, and a walk from its
    // current model.
    void load(const std::string& xml)
    {
        host.reset(new InProcessHost());
        host->state.session.parseFixture(xml);
        ASSERT_EQ(host->start(), 0);
        walk.reset(new RecordingWalk(*ThePlugin));
        walk->topContext(host->currentModel(), &items);
    }
    void TearDown() override
    {
        walk.reset();
        host.reset();  // ends the plug-in, which gives its stamps back
    }

    CreoPlugin& plugin() { return *ThePlugin; }
    ProMdl model(const std::string& name) { return sim::handleOf(host->state.session.find(name)); }
    std::size_t live(const std::string& kind) { return host->state.allocations.live(kind); }

    std::vector<std::string> sending(const std::map<std::string, Seen>& seen)
    {
        std::vector<std::string> paths;
        for (const std::string& path : walk->order())
            if (seen.at(path).visit.send)
                paths.push_back(path);
        return paths;
    }

    PluginTestFolder folder;
    std::unique_ptr<InProcessHost> host;
    SimprepItemMap items;
    std::unique_ptr<RecordingWalk> walk;
};

TEST_F(AssemblyWalkTest, PlacesEveryComponentRelativeToTheGroupThatHoldsIt)
{
    load(EngineFixture().xml());
    std::map<std::string, Seen> seen = walk->run();
    EXPECT_EQ(walk->order(), allEngineComponents());

    // A part directly in the top assembly: both paths hold its single id
    // under the top model, and P is F.
    const ComponentVisit& block = seen["10"].visit;
    EXPECT_EQ(block.name, "block");
    EXPECT_EQ(block.fullPath.owner, host->currentModel());
    EXPECT_EQ(block.levelPath.owner, host->currentModel());
    EXPECT_EQ(pathText(block.levelPath), "10");
    expectMatrix(toArray(block.full), translation(100, 0, 0));
    expectMatrix(toArray(block.placement), translation(100, 0, 0));

    // A part two levels down: the full path from the top, the one-level path
    // in the arm, F in the top model, P relative to the arm's group.
    const ComponentVisit& deep = seen["20/40/50"].visit;
    EXPECT_EQ(deep.fullPath.owner, host->currentModel());
    EXPECT_EQ(deep.levelPath.owner, model("arm"));
    EXPECT_EQ(pathText(deep.levelPath), "50");
    expectMatrix(toArray(deep.full), product(translation(1, 2, 3), product(turnX(10, 0, 0), turnZ(0, 50, 0))));
    expectMatrix(toArray(deep.placement), translation(1, 2, 3));
    expectMatrix(toArray(seen["20/30"].visit.placement), translation(0, 0, 5));
    expectMatrix(toArray(seen["20/40"].visit.placement), turnX(10, 0, 0));
    expectMatrix(toArray(seen["20"].visit.placement), turnZ(0, 50, 0));
    EXPECT_EQ(seen["20"].type, PRO_MDL_ASSEMBLY);
    EXPECT_EQ(seen["70"].type, sim::kModelTypeDrawing);

    // The same part placed twice: two entries, each with its own placement.
    EXPECT_EQ(seen["60"].visit.model, seen["61"].visit.model);
    expectMatrix(toArray(seen["60"].visit.placement), translation(-5, 0, 0));
    expectMatrix(toArray(seen["61"].visit.placement), translation(5, 0, 0));

    // Every accepted component of every level has its stamp entry, the model
    // of another type too; the cache holds the only live host records.
    std::vector<std::string> cached;
    for (const auto& entry : plugin().verstampCache) {
        cached.push_back(pathText(entry.first));
        EXPECT_NE(entry.second.get(), nullptr);
    }
    EXPECT_EQ(cached, (std::vector<std::string>{"10", "20", "60", "61", "70", "20/30", "20/40", "20/40/50"}));
    EXPECT_EQ(host->state.allocations.liveByKind(), (std::map<std::string, std::size_t>{{"verstamp", 8}}));
    EXPECT_EQ(sending(seen), allEngineComponents());  // not an Update: everything included goes
    EXPECT_TRUE(host->state.errors.empty());
}

TEST_F(AssemblyWalkTest, FilterSkipsWhatIsNotAShownActiveComponentAndEverythingBelowIt)
{
    struct Case {
        const char* what;
        const char* attributes;  // of component 20, the crank
        const char* failing;     // a host function that fails for the crank, or ""
        const char* subject;
        bool kept;
    };
    const Case cases[] = {
        {"shown active component", "", "", "", true},
        {"another feature type", "type='917'", "", "", false},
        {"no model", "NOMODEL", "", "", false},
        {"suppressed", "status='suppressed'", "", "", false},
        {"layer status 0", "layer_status='0'", "", "", false},
        {"hidden layer", "layers='HIDDEN'", "", "", false},
        {"blank layer", "layers='BLANK'", "", "", false},
        {"a shown and a hidden layer", "layers='SHOWN HIDDEN'", "", "", false},
        {"shown and default layers", "layers='SHOWN DEFAULT'", "", "", true},
        {"type unreadable", "", "ProFeatureTypeGet", "engine:20", false},
        {"model unreadable", "", "ProAsmcompMdlGet", "engine:20", false},
        {"status unreadable", "", "ProFeatureStatusGet", "engine:20", true},
        {"layer status unreadable", "layer_status='0'", "ProLayeritemStatusGet", "engine:20", true},
        {"layer item not built", "layers='HIDDEN'", "ProLayerItemInit", "engine:20", true},
        {"layers unreadable", "layers='HIDDEN'", "ProLayeritemLayersGet", "engine:20", true},
        {"display unreadable", "layers='HIDDEN'", "ProLayerDisplaystatusGet", "engine:HIDDEN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture fixture;
        fixture.engineExtra = "<layer name='HIDDEN' display='hidden'/><layer name='BLANK' display='blank'/>"
                              "<layer name='SHOWN' display='shown'/><layer name='DEFAULT' display='default'/>";
        std::string xml = fixture.xml();
        const std::string crank = "<component id='20' model='crank' ";
        std::string attributes = c.attributes;
        if (attributes == "NOMODEL") {
            xml.replace(xml.find(crank), crank.size(), "<component id='20' ");
        } else {
            xml.replace(xml.find(crank), crank.size(), crank + attributes + " ");
        }
        load(xml);
        if (*c.failing)
            host->state.failures.insert({c.failing, c.subject});
        walk->run();
        std::vector<std::string> expected = {"10"};
        if (c.kept)
            expected.insert(expected.end(), {"20", "20/30", "20/40", "20/40/50"});
        expected.insert(expected.end(), {"60", "61", "70"});
        EXPECT_EQ(walk->order(), expected);
        EXPECT_EQ(plugin().verstampCache.size(), expected.size());  // no stamp for what was skipped
        EXPECT_EQ(live("layer array"), 0u);
        EXPECT_TRUE(host->state.errors.empty());
    }
}

TEST_F(AssemblyWalkTest, AnUpdateSendsWhatChangedOrWasSelected)
{
    load(EngineFixture().xml());
    walk->run();  // as an Export: fills the cache

    // An automatic Update with nothing changed reaches every component with
    // send false.
    plugin().updating = true;
    std::map<std::string, Seen> seen = walk->run();
    EXPECT_EQ(walk->order(), allEngineComponents());
    EXPECT_TRUE(sending(seen).empty());
    for (const auto& entry : seen)
        EXPECT_FALSE(entry.second.visit.changed) << entry.first;

    // One changed model sends that component alone; its new stamp replaces
    // the old one, which goes back to the host.
    host->state.session.setVerstamp(*host->state.session.find("pin"), "2");
    EXPECT_EQ(sending(walk->run()), std::vector<std::string>{"20/30"});
    EXPECT_TRUE(sending(walk->run()).empty());
    EXPECT_EQ(live("verstamp"), 8u);

    // A stamp that cannot be read counts as changed every time and is kept
    // as none.
    host->state.failures.insert({"ProMdlVerstampGet", "block"});
    EXPECT_EQ(sending(walk->run()), std::vector<std::string>{"10"});
    EXPECT_EQ(sending(walk->run()), std::vector<std::string>{"10"});
    ComponentPath block = {};
    block.count = 1;
    block.ids[0] = 10;
    EXPECT_EQ(plugin().verstampCache[block].get(), nullptr);
    EXPECT_EQ(live("verstamp"), 7u);

    // Emptying the cache gives every stamp back.
    plugin().verstampCache.clear();
    EXPECT_EQ(live("verstamp"), 0u);
    EXPECT_TRUE(host->state.errors.empty());
}

TEST_F(AssemblyWalkTest, AManualUpdateSendsEverythingBelowWhatTheUserSelected)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> picks;
        bool topSelected;  // the request found the top model among the picks
        bool manual;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a sub-assembly", {{20}}, false, true, {"20", "20/30", "20/40", "20/40/50"}},
        {"a part deep down", {{20, 40, 50}}, false, true, {"20/40/50"}},
        {"one placement of a part placed twice", {{61}}, false, true, {"61"}},
        {"the top model", {{}}, true, true, allEngineComponents()},
        {"picks in automatic mode", {{20}}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(EngineFixture().xml());
        walk->run();
        plugin().updating = true;
        plugin().pluginSettings.selectionMode = c.manual ? 1 : 0;
        host->state.script.models().pick(c.picks);
        ProSelection* picked = nullptr;
        int count = 0;
        ASSERT_EQ(ProSelect("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &picked, &count), PRO_TK_NO_ERROR);
        plugin().selectedItems = picked;
        plugin().selectedCount = count;
        walk->top.insideSelection = c.topSelected;
        std::map<std::string, Seen> seen = walk->run();
        EXPECT_EQ(sending(seen), c.sent);
        for (const std::string& path : c.sent)
            EXPECT_TRUE(seen[path].visit.selected) << path;
        plugin().selectedItems = nullptr;  // the host's array; never freed
        plugin().selectedCount = 0;
        EXPECT_TRUE(host->state.errors.empty());
    }
}

TEST_F(AssemblyWalkTest, TheRepresentationDecidesWhatIsIncluded)
{
    struct Case {
        const char* what;
        int defaultAction;
        bool includeByDefault;
        std::map<std::vector<int>, int> items;  // path ids to action
        std::vector<std::string> included;
    };
    const std::vector<std::string> all = allEngineComponents();
    const std::vector<std::string> allButCrank = {"10", "20/30", "20/40", "20/40/50", "60", "61", "70"};
    const Case cases[] = {
        {"default action 2 includes all", 2, false, {}, all},
        {"2 with a reversed sub-assembly: its components still default to included",
         2,
         false,
         {{{20}, 1}},
         allButCrank},
        {"2 with an excluded sub-assembly", 2, false, {{{20}, 3}}, allButCrank},
        {"2 with an item of any other action", 2, false, {{{10}, 7}}, all},
        {"excluding default", 3, false, {}, {}},
        {"excluding default, a reversed sub-assembly: it and what it holds are in",
         3,
         false,
         {{{20}, 1}},
         {"20", "20/30", "20/40", "20/40/50"}},
        {"... unless an item below says otherwise", 3, false, {{{20}, 1}, {{20, 30}, 3}}, {"20", "20/40", "20/40/50"}},
        {"id -1 includes by default", 3, true, {}, all},
        {"an excluded sub-assembly under another default: what it holds is out too",
         3,
         true,
         {{{20}, 3}},
         {"10", "60", "61", "70"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(EngineFixture().xml());
        walk->top.defaultAction = c.defaultAction;
        walk->top.includeByDefault = c.includeByDefault;
        items.clear();
        for (const auto& item : c.items) {
            ComponentPath path = {};
            for (int id : item.first)
                path.ids[path.count++] = id;
            items[path].actionType = item.second;
        }
        std::map<std::string, Seen> seen = walk->run();
        EXPECT_EQ(walk->order(), all);  // excluded components are walked all the same
        std::vector<std::string> included;
        for (const std::string& path : walk->order())
            if (seen[path].visit.include)
                included.push_back(path);
        EXPECT_EQ(included, c.included);
        EXPECT_EQ(sending(seen), c.included);  // outside an Update every included component goes
    }
}

TEST_F(AssemblyWalkTest, HostOutputsTheWalkCannotReadStartAtDefinedValues)
{
    // An unreadable placement places the component at the group's origin;
    // an unreadable name is empty.
    EngineFixture fixture;
    load(fixture.xml());
    host->state.failures.insert({"ProAsmcomppathTrfGet", "engine:10"});
    host->state.failures.insert({"ProMdlNameGet", "pin"});
    std::map<std::string, Seen> seen = walk->run();
    expectMatrix(toArray(seen["10"].visit.placement), translation(0, 0, 0));
    EXPECT_EQ(seen["20/30"].visit.name, "");
    EXPECT_EQ(seen["20/40"].visit.name, "arm");

    // A sub-assembly whose placement cannot be inverted gives what it holds
    // the identity level matrix: P is their F.
    fixture.crankPlacement = "0 0 0 0  0 1 0 0  0 0 1 0  0 50 0 1";
    load(fixture.xml());
    seen = walk->run();
    expectMatrix(toArray(seen["20/30"].visit.placement), toArray(seen["20/30"].visit.full));
    expectMatrix(toArray(seen["20/40/50"].visit.placement),
                 product(translation(1, 2, 3), toArray(seen["20/40"].visit.full)));
}

TEST_F(AssemblyWalkTest, NamesKeepEveryCharacterInABufferSizedForThem)
{
    // 31 wide characters, the most a name field holds, of three and four
    // bytes. On Windows a wide character is a UTF-16 unit, and a character of
    // four bytes takes two of them: 15 fit there.
#ifdef _WIN32
    const int fourByteCount = 15;
#else
    const int fourByteCount = 31;
#endif
    std::string threeBytes, fourBytes;
    for (int i = 0; i < 31; ++i)
        threeBytes += "\xE6\x97\xA5";
    for (int i = 0; i < fourByteCount; ++i)
        fourBytes += "\xF0\x9F\x98\x80";
    EngineFixture fixture;
    fixture.moreModels = "<model name='" + threeBytes + "' type='part'/><model name='" + fourBytes + "' type='part'/>";
    fixture.engineExtra =
        "<component id='80' model='" + threeBytes + "'/><component id='81' model='" + fourBytes + "'/>";
    load(fixture.xml());
    std::map<std::string, Seen> seen = walk->run();
    EXPECT_EQ(seen["80"].visit.name, threeBytes);
    EXPECT_EQ(seen["81"].visit.name, fourBytes);
}

}  // namespace
