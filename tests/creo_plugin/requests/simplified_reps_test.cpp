// The choice of simplified representation, in this process against the
// simulated host's functions: how many representations there are, the
// user's choice, the defaults and the item table it fills for the walk.
#include "assembly_test_support.h"
#include "plugin_test_folder.h"
#include "requests/simplified_reps.h"

#include <algorithm>
#include <memory>

namespace {

using namespace assemblytest;

// Records what chooseSimplifiedRep left behind: its result, the top context's default action and
// include flag, the filled item table keyed by path text, and whether the user was asked.
struct Choice {
    bool accepted = false;
    int defaultAction = 0;
    bool includeByDefault = false;
    std::map<std::string, int> items;  // path to action
    bool asked = false;                // the user was asked to choose
};

class SimplifiedRepTest : public ::testing::Test {
protected:
    // Chooses the representation of the engine with these <simprep> elements;
    // `fail` names a host function that fails, `answer` the user's choice.
    Choice choose(const std::string& simpreps, const std::string& answer = "", const std::string& fail = "")
    {
        // Each call builds a fresh host from the engine fixture, so no representation, failure or
        // scripted answer carries over from an earlier call.
        EngineFixture fixture;
        fixture.engineExtra = simpreps;
        host.reset(new InProcessHost());
        host->state.session.parseFixture(fixture.xml());
        EXPECT_EQ(host->start(), 0);
        // The failure is set only after start, so it hits the choice rather than the host's own
        // start.
        if (!fail.empty())
            host->state.failures.insert({fail, ""});
        // "cancel" scripts a cancelled dialog, any other non-empty answer picks that
        // representation by name, and an empty answer scripts nothing.
        if (answer == "cancel")
            host->state.script.models().cancelSimprep();
        else if (!answer.empty())
            host->state.script.models().chooseSimprep(answer);

        SimprepItemMap table;
        VisitContext top;
        // chooseSimplifiedRep reaches the table only through this pointer in the top context.
        top.simprepItems = &table;
        Choice choice;
        choice.accepted = chooseSimplifiedRep(host->currentModel(), top);
        choice.defaultAction = top.defaultAction;
        choice.includeByDefault = top.includeByDefault;
        // A nested path becomes "20/40" through pathText; the item's action is kept as its number.
        for (const auto& item : table)
            choice.items[pathText(item.first)] = item.second.actionType;
        // Asking is judged by whether the host's selection dialog was called at all.
        choice.asked = host->state.calls.count("ProSimprepSelect") != 0;
        // Every representation buffer taken from the host during the choice must be freed by the
        // time the choice returns.
        EXPECT_EQ(host->state.allocations.live(), 0u) << "representation data not given back";
        EXPECT_TRUE(host->state.errors.empty());
        return choice;
    }

    PluginTestFolder folder;
    std::unique_ptr<InProcessHost> host;
};

// Three representations, so the user is asked; FULL has no items, LIGHT excludes by default but
// includes 10, NO_CRANK excludes 20.
const char* kThree = "<simprep id='1' name='FULL'/>"
                     "<simprep id='2' name='LIGHT' default='exclude'><item path='10' action='include'/></simprep>"
                     "<simprep id='3' name='NO_CRANK'><item path='20' action='exclude'/></simprep>";

TEST_F(SimplifiedRepTest, WithoutRepresentationsEverythingIsIncludedWithoutAsking)
{
    Choice choice = choose("");
    EXPECT_TRUE(choice.accepted);
    EXPECT_FALSE(choice.asked);
    EXPECT_EQ(choice.defaultAction, 2);
    EXPECT_TRUE(choice.includeByDefault);
    EXPECT_TRUE(choice.items.empty());
}

// As the expectations show, an include action becomes 2, exclude 3 and reverse 1; the path '20 40'
// is kept as "20/40".
TEST_F(SimplifiedRepTest, TheOnlyRepresentationIsTakenWithoutAsking)
{
    Choice choice = choose("<simprep id='2' name='LIGHT' default='exclude'>"
                           "<item path='10' action='include'/><item path='20 40' action='reverse'/></simprep>");
    EXPECT_TRUE(choice.accepted);
    EXPECT_FALSE(choice.asked);
    EXPECT_EQ(choice.defaultAction, 3);
    EXPECT_FALSE(choice.includeByDefault);
    EXPECT_EQ(choice.items, (std::map<std::string, int>{{"10", 2}, {"20/40", 1}}));
}

// A cancel returns false and leaves the table empty; a failing dialog keeps the first
// representation, FULL, so the default is include (2) with no items.
TEST_F(SimplifiedRepTest, SeveralRepresentationsAskTheUser)
{
    Choice light = choose(kThree, "LIGHT");
    EXPECT_TRUE(light.asked);
    EXPECT_TRUE(light.accepted);
    EXPECT_EQ(light.defaultAction, 3);
    EXPECT_EQ(light.items, (std::map<std::string, int>{{"10", 2}}));

    Choice cancelled = choose(kThree, "cancel");
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.items.empty());

    // A choice that fails otherwise keeps the first representation.
    Choice failed = choose(kThree, "", "ProSimprepSelect");
    EXPECT_TRUE(failed.accepted);
    EXPECT_EQ(failed.defaultAction, 2);
    EXPECT_TRUE(failed.items.empty());
}

// The representation with id -1 reports an exclude default (3) and still includes by default.
TEST_F(SimplifiedRepTest, TheMasterRepresentationIncludesByDefaultWhateverItsDefaultAction)
{
    Choice master = choose("<simprep id='-1' name='MASTER' default='exclude'/>");
    EXPECT_EQ(master.defaultAction, 3);
    EXPECT_TRUE(master.includeByDefault);
}

// Both items for path 20 land on one key, so the reverse (1) replaces the earlier exclude; 'none'
// and the items with counts 26 and -2 give no entry.
TEST_F(SimplifiedRepTest, TheLaterItemWinsAndItemsWithoutAUsablePathAreLeftOut)
{
    Choice choice = choose("<simprep id='4' name='MIXED' default='exclude'>"
                           "<item path='20' action='exclude'/>"
                           "<item path='none' action='exclude'/>"
                           "<item path='60' count='26' action='exclude'/>"
                           "<item path='61' count='-2' action='exclude'/>"
                           "<item path='20' action='reverse'/>"
                           "</simprep>");
    EXPECT_EQ(choice.items, (std::map<std::string, int>{{"20", 1}}));
}

TEST_F(SimplifiedRepTest, DataThatCannotBeReadIncludesEverything)
{
    // Either data call failing still accepts the choice and falls back to the include default (2).
    for (const char* failing : {"ProSimprepdataGet", "ProSimprepdataDefltGet"}) {
        SCOPED_TRACE(failing);
        Choice choice =
            choose("<simprep id='2' name='LIGHT' default='exclude'><item path='10'/></simprep>", "", failing);
        EXPECT_TRUE(choice.accepted);
        EXPECT_EQ(choice.defaultAction, 2);
    }
    EXPECT_TRUE(choose("<simprep id='2' name='LIGHT' default='exclude'/>", "", "ProSimprepdataGet").includeByDefault);
}

}  // namespace
