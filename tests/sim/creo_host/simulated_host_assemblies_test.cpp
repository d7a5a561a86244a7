// The simulated host's assemblies: component models, placements composed
// along a path from its owner, the user's picks and representation choices
// from the script, version changes between commands, and the fixture's rules.
#include "fixture_error_cases.h"
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "assembly_test_support.h"
#include "probe_host.h"

namespace {

using namespace assemblytest;

struct EngineHost : ProbeHost {
    EngineHost()
    {
        // The fixture is loaded before initialize runs, and a return of 0 from initialize is
        // treated as a successful start. Each test builds its own EngineHost, so picks, recorded
        // errors and version stamps never carry from one test to the next.
        host.loadModelText(EngineFixture().xml());
        EXPECT_EQ(host.initialize(), 0);
    }
    // Turns the session's model of that name into the handle the plug-in functions use. Tests can
    // then compare it directly with handles those functions return, such as the owner of a picked
    // path or the model of a component.
    ProMdl model(const std::string& name) { return sim::handleOf(host.session().find(name)); }
    ComponentPath path(const std::string& owner, std::vector<int> ids)
    {
        // Zero-initialised so the value is defined even when ProAsmcomppathInit fails. The ids run
        // from the owner downward, and an empty list names the owner itself.
        ComponentPath result{};
        EXPECT_EQ(
            PROBE_FUNCTION(*this, ProAsmcomppathInit)(model(owner), ids.data(), static_cast<int>(ids.size()), &result),
            PRO_TK_NO_ERROR);
        return result;
    }
    // The expected status lets a test ask for the placement of a path that must fail and check the
    // refusal in the same call.
    Matrix placement(const ComponentPath& path, ProError expected = PRO_TK_NO_ERROR)
    {
        ProMatrix matrix;
        EXPECT_EQ(PROBE_FUNCTION(*this, ProAsmcomppathTrfGet)(&path, PRO_B_TRUE, matrix), expected);
        Matrix result{};
        // Flattens the 4x4 ProMatrix row by row: element i comes from row i / 4 and column i % 4,
        // so i = 6 reads matrix[1][2].
        for (int i = 0; i < 16; ++i)
            result[i] = matrix[i / 4][i % 4];
        return result;
    }
};

TEST(SimulatedHostAssemblies, ComposesPlacementsAlongThePathFromItsOwner)
{
    EngineHost probe;
    // Read together, the expectations below list the deepest placement first. For engine 20/40/50
    // that is translation(1, 2, 3) for 50 in arm, then turnX(10, 0, 0) for 40 in crank, then
    // turnZ(0, 50, 0) for 20 in engine.
    const Matrix arm = product(turnX(10, 0, 0), turnZ(0, 50, 0));
    // An empty path is the owner itself, so its placement is the identity.
    expectMatrix(probe.placement(probe.path("engine", {})), translation(0, 0, 0));
    expectMatrix(probe.placement(probe.path("engine", {20})), turnZ(0, 50, 0));
    expectMatrix(probe.placement(probe.path("engine", {20, 40, 50})), product(translation(1, 2, 3), arm));
    // A path owned by a sub-assembly gives the placement in that sub-assembly.
    expectMatrix(probe.placement(probe.path("crank", {40, 50})), product(translation(1, 2, 3), turnX(10, 0, 0)));
    expectMatrix(probe.placement(probe.path("arm", {50})), translation(1, 2, 3));
    // Ids that name no component of their level.
    probe.placement(probe.path("engine", {20, 50}), PRO_TK_GENERAL_ERROR);
    probe.placement(probe.path("engine", {2}), PRO_TK_GENERAL_ERROR);

    // Both features are built with type 0. Only the one whose id is a component resolves to a
    // model, here crank.
    ProFeature crank{probe.model("engine"), 20, 0}, datum{probe.model("engine"), 2, 0};
    ProMdl model = nullptr;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProAsmcompMdlGet)(&crank, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(model, probe.model("crank"));
    EXPECT_NE(PROBE_FUNCTION(probe, ProAsmcompMdlGet)(&datum, &model), PRO_TK_NO_ERROR);
    // The failing paths and the failed model lookup are answered by status alone, and none of them
    // adds a host error.
    EXPECT_TRUE(probe.host.errors().empty());
}

TEST(SimulatedHostAssemblies, TheScriptPicksComponentsAndTheHostKeepsTheSelection)
{
    EngineHost probe;
    std::string error;
    // Each script line answers one ProSelect in order. The first line gives three picks, and the
    // second line cancels.
    ASSERT_TRUE(probe.host.script().parse("pick 20 20/40/50 top\npick cancel\n", error)) << error;
    auto select = PROBE_FUNCTION(probe, ProSelect);
    auto pathGet = PROBE_FUNCTION(probe, ProSelectionAsmcomppathGet);

    ProSelection* picked = nullptr;
    int count = 0;
    ASSERT_EQ(select("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &picked, &count), PRO_TK_NO_ERROR);
    ASSERT_EQ(count, 3);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        ComponentPath path{};
        ASSERT_EQ(pathGet(picked[i], &path), PRO_TK_NO_ERROR);
        // Every pick's path is owned by engine, the model the fixture starts in.
        EXPECT_EQ(path.owner, probe.model("engine"));
        paths.push_back(pathText(path));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"20", "20/40/50", "top"}));
    // Kept so the test can check later that a selection survives the ProSelect calls that follow
    // it.
    const ProSelection first = picked[0];
    // The array is the host's: it is not a host array the plug-in may free.
    ProArray array = picked;
    EXPECT_NE(PROBE_FUNCTION(probe, ProArrayFree)(&array), PRO_TK_NO_ERROR);
    // The refused free is also logged, so the host's error count goes from 0 to 1.
    EXPECT_EQ(probe.host.errors().size(), 1u);

    // Cancelled, and then no answer left: cancelled too.
    EXPECT_EQ(select("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &picked, &count), PRO_TK_USER_ABORT);
    // The script has no answer left for this call, and an exhausted script answers as a cancel
    // rather than an error.
    EXPECT_EQ(select("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &picked, &count), PRO_TK_USER_ABORT);
    // The earlier selection stays valid.
    ComponentPath path{};
    EXPECT_EQ(pathGet(first, &path), PRO_TK_NO_ERROR);
    EXPECT_EQ(pathText(path), "20");

    // A pick that names no component is the script's fault.
    probe.host.script().models().pick({{20, 99}});
    ASSERT_EQ(select("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &picked, &count), PRO_TK_NO_ERROR);
    EXPECT_EQ(count, 0);
    // The call still succeeds but hands out nothing, and the bad pick becomes the second recorded
    // error after the refused free.
    EXPECT_EQ(probe.host.errors().size(), 2u);
    EXPECT_NE(probe.host.errors().back().find("pick 20/99 names no component of engine"), std::string::npos);
}

TEST(SimulatedHostAssemblies, ScriptLinesOnModels)
{
    // A UserScript on its own, with no host, so only parsing and the queues that parsing fills are
    // checked.
    sim::UserScript script;
    std::string error;
    ASSERT_TRUE(script.parse("simprep MASTER REP\nsimprep cancel\n"
                             "after ZV8_Plugin_Render verstamp bolt 2 b\n"
                             "pick 20/40\n",
                             error))
        << error;
    // unused lists pending lines grouped by kind: the pick first, then both representation
    // answers, then the change. The order is not the script's order.
    EXPECT_EQ(script.unused(), (std::vector<std::string>{"pick 20/40", "simprep MASTER REP", "simprep cancel",
                                                         "after ZV8_Plugin_Render verstamp bolt 2 b"}));
    sim::SimprepAnswer answer;
    // takeSimprep removes the first answer. The name keeps its space, so the rest of the line is
    // the name.
    ASSERT_TRUE(script.models().takeSimprep(answer));
    EXPECT_EQ(answer.name, "MASTER REP");
    // A command with no scripted changes gets an empty list, and the changes queued for the other
    // command stay in place.
    EXPECT_TRUE(script.models().takeChangesAfter("ZV8_Plugin_Update").empty());
    std::vector<sim::ModelChange> changes = script.models().takeChangesAfter("ZV8_Plugin_Render");
    ASSERT_EQ(changes.size(), 1u);
    // After the model name, the rest of the line is the stamp, so "2 b" keeps its space.
    EXPECT_EQ(changes[0].verstamp, "2 b");

    const char* bad[] = {"pick",
                         "pick 20/x",
                         "pick 20//40",
                         "simprep",
                         "after ZV8_Plugin_Render verstamp bolt",
                         "after ZV8_Plugin_Render colour bolt red"};
    for (const char* line : bad) {
        sim::UserScript other;
        EXPECT_FALSE(other.parse(std::string("simprep A\n") + line + "\n", error)) << line;
        EXPECT_NE(error.find("script line 2"), std::string::npos) << error;
        EXPECT_TRUE(other.unused().empty());  // nothing of a refused script is taken
    }
}

TEST(SimulatedHostAssemblies, AVersionChangeTakesEffectWhenItsCommandEnds)
{
    EngineHost probe;
    std::string error;
    ASSERT_TRUE(
        probe.host.script().parse("after Probe_Hello verstamp pin 7\nafter Probe_Hello verstamp ghost 1\n", error));
    // Before the command runs, pin still carries its fixture stamp.
    EXPECT_EQ(probe.host.session().find("pin")->verstamp, "1");
    EXPECT_EQ(probe.host.runCommand("Probe_Hello"), 0);
    EXPECT_EQ(probe.host.session().find("pin")->verstamp, "7");
    // The unknown model is reported by the host when the change is applied, not when the script is
    // parsed.
    ASSERT_EQ(probe.host.errors().size(), 1u);  // no model "ghost"
    EXPECT_NE(probe.host.errors()[0].find("no model ghost"), std::string::npos);
}

TEST(SimulatedHostAssemblies, RefusesAssembliesThatDoNotRead)
{
    std::vector<FixtureErrorCase> cases = {
        {"<creo_session><model name='a' type='assembly'>\n<component id='1' model='b'/></model></creo_session>",
         "line 2: <component>: no model b"},
        {"<creo_session><model name='a' type='assembly'><component id='1' model='b'/></model>"
         "<model name='b' type='assembly'><component id='1' model='a'/></model></creo_session>",
         "holds itself"},
        {"<creo_session><model name='a'>\n<simprep id='1' name='X'/><simprep id='2' name='X'/></model></creo_session>",
         "two representations"},
        {"<creo_session><model name='a'>\n<simprep id='1' name='X'>\n<item path='1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 "
         "16 17 "
         "18 19 20 21 22 23 24 25 26'/></simprep></model></creo_session>",
         "line 3: <item>: a path holds at most 25 ids"},
        {"<creo_session><model name='a'>\n<simprep name='X'/></model></creo_session>",
         "line 2: <simprep>: needs an id"},
        {"<creo_session><model name='a'>\n<component id='4' model='a' placement='1 0 0'/></model></creo_session>",
         "line 2: <component>: placement: a matrix needs 16 numbers"},
    };
    expectFixtureErrors(cases);
}

}  // namespace
