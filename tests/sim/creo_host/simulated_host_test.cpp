// The simulated Creo host, driven through the probe plug-in: commands by
// name, dialog recording and the scripted user, nested modal dialogs, file
// dialogs, the served fixture and host arrays.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "probe_host.h"

namespace {

// The bracket is current, and the tests below read its values back: the current view scales by 2
// and its fourth row is 10 20 30 1, FRONT is the identity, BROKEN has no matrix, and the frame
// assembly has neither units nor views.
const char* kSession = R"(<creo_session current="bracket">
  <model name="bracket" type="part" length_unit="in" unit_system="inch lbm Second" verstamp="7">
    <current_view matrix="2 0 0 0  0 2 0 0  0 0 2 0  10 20 30 1"/>
    <saved_view name="FRONT" matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
    <saved_view name="BROKEN"/>
  </model>
  <model name="frame" type="assembly"/>
</creo_session>)";

// Puts each line on its own line, so a failed expectation prints every recorded host error.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

TEST(SimulatedHost, RunsRegisteredCommandsByName)
{
    ProbeHost probe;
    ASSERT_EQ(probe.host.initialize(), 0);
    // The probe plug-in registers its commands during initialize, so the lookup by name only works
    // after it has returned 0.
    const sim::Command* hello = probe.host.command("Probe_Hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->id, 1);
    EXPECT_EQ(hello->priority, 2);
    EXPECT_TRUE(hello->allowNonActiveWindow);
    EXPECT_FALSE(hello->allowAccessoryWindow);
    EXPECT_EQ(hello->iconHistory, std::vector<std::string>{"zv_export.png"});
    EXPECT_EQ(hello->labelKey, "zelvanePluginExport");
    EXPECT_EQ(hello->helpText, "Write the model to a Zelvane scene file (.zvs).");
    EXPECT_EQ(hello->descriptionText, "Probe Hello Description");  // no such key: shown as it stands

    // Each run is counted twice, by the plug-in's own state and by the host's command record, and
    // the two counts must agree.
    EXPECT_EQ(probe.host.runCommand("Probe_Hello"), 0);
    EXPECT_EQ(probe.host.runCommand("Probe_Hello"), 0);
    EXPECT_EQ(probe.state->helloRuns, 2);
    EXPECT_EQ(hello->runCount, 2);
    // An unknown name and a command whose access function refuses both give -1, and the refused
    // action never runs.
    EXPECT_EQ(probe.host.runCommand("Probe_Missing"), -1);
    EXPECT_EQ(probe.host.runCommand("Probe_Unavailable"), -1);  // its access function says unavailable
    EXPECT_EQ(probe.host.command("Probe_Unavailable")->runCount, 0);

    // With helloThrows set, the action throws; the host catches it, returns -1 and records exactly
    // one error that names the command.
    probe.state->helloThrows = true;
    EXPECT_EQ(probe.host.runCommand("Probe_Hello"), -1);
    ASSERT_EQ(probe.host.errors().size(), 1u);
    EXPECT_NE(probe.host.errors()[0].find("exception escaped the action of Probe_Hello"), std::string::npos);
}

TEST(SimulatedHost, RecordsDialogsAndPlaysTheUsersSteps)
{
    ProbeHost probe;
    // The script must be in place before the command runs; its steps are keyed by dialog name: set
    // the spinbox to 0.75, then press Ok.
    probe.host.script().dialog("Probe_Outer").set("Probe_Spin", 0.75).press("Probe_Ok");
    ASSERT_EQ(probe.host.initialize(), 0);
    ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
    EXPECT_TRUE(probe.host.errors().empty()) << joined(probe.host.errors());

    EXPECT_EQ(probe.state->outerActivateResult, PRO_TK_NO_ERROR);
    EXPECT_EQ(probe.state->outerStatus, 0);
    // Only the user's change ran the update action, not the program's sets.
    EXPECT_EQ(probe.state->spinUpdates, 1);
    EXPECT_EQ(probe.state->lastSpinValue, 0.75);

    // The dialog's record outlives its destruction, which is why destroyed and the call list can
    // still be read here.
    const sim::Dialog* dialog = probe.host.lastDialog("Probe_Outer");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->destroyed);
    EXPECT_FALSE(dialog->resizable);
    EXPECT_FALSE(dialog->closedByUser);
    EXPECT_EQ(dialog->activations, 1);
    // Component names come back in the order the plug-in added them, nested components included.
    EXPECT_EQ(dialog->componentNames(), (std::vector<std::string>{"Probe_Label", "Probe_Spin", "Probe_Buttons",
                                                                  "Probe_Ok", "Probe_Cancel", "Probe_Nested"}));
    const sim::DialogComponent* label = dialog->component("Probe_Label");
    EXPECT_EQ(label->kind, "label");
    EXPECT_EQ(label->attribute("text"), "The export to Zelvane has finished.");
    const sim::DialogComponent* ok = dialog->component("Probe_Ok");
    EXPECT_EQ(ok->parent, "Probe_Buttons");
    EXPECT_EQ(ok->grid.row, 0);
    EXPECT_EQ(ok->grid.column, 0);
    EXPECT_EQ(ok->grid.rightOffset, -1);
    EXPECT_EQ(dialog->component("Probe_Nested")->grid.column, 2);
    // The spinbox attribute reflects the latest value, the user's 0.75, not the 0.25 or 0.5 the
    // program set.
    EXPECT_EQ(dialog->component("Probe_Buttons")->attribute("unattach_left"), "1");
    EXPECT_EQ(dialog->component("Probe_Spin")->attribute("double"), "0.75");

    // Every call in order, the user's steps among them.
    std::vector<std::string> spinCalls;
    // Only the spinbox's calls are kept; each entry becomes its function name and value joined by
    // a space, so the final get, which carries no value, ends with a trailing space.
    for (const auto& call : dialog->calls)
        if (call.component == "Probe_Spin")
            spinCalls.push_back(call.function + " " + call.value);
    EXPECT_EQ(spinCalls, (std::vector<std::string>{"ProUIDialogSpinboxAdd spinbox", "ProUISpinboxDoubleSet 0.25",
                                                   "ProUISpinboxUpdateActionSet action", "ProUISpinboxDoubleSet 0.5",
                                                   "user set 0.75", "ProUISpinboxDoubleGet "}));
}

TEST(SimulatedHost, NestedModalDialogsRunTheirOwnSteps)
{
    ProbeHost probe;
    std::string error;
    // The text form of the script: each dialog block lists its steps and ends with "end", and the
    // last block here has no "end" and still parses.
    ASSERT_TRUE(probe.host.script().parse("dialog Probe_Outer\n"
                                          "  press Probe_Nested\n"
                                          "  press Probe_Ok\n"
                                          "end\n"
                                          "dialog Probe_Inner\n"
                                          "  press Probe_InnerOk\n",
                                          error))
        << error;
    ASSERT_EQ(probe.host.initialize(), 0);
    ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
    EXPECT_TRUE(probe.host.errors().empty()) << joined(probe.host.errors());
    // Pressing Probe_Nested opens Probe_Inner as a modal inside the outer activation; the inner
    // dialog takes its own steps, and InnerOk leaves status 5 while the outer press of Ok leaves
    // 0.
    EXPECT_EQ(probe.state->innerStatus, 5);
    EXPECT_EQ(probe.state->outerStatus, 0);
    const sim::Dialog* inner = probe.host.lastDialog("Probe_Inner");
    ASSERT_NE(inner, nullptr);
    // Depth counts the enclosing activations: 0 for the outer dialog and 1 for the one opened from
    // inside it.
    EXPECT_EQ(inner->depth, 1);
    EXPECT_TRUE(inner->destroyed);
    EXPECT_EQ(probe.host.lastDialog("Probe_Outer")->depth, 0);
    // An empty unused list shows that every scripted step of both dialogs was taken.
    EXPECT_TRUE(probe.host.script().unused().empty());
}

TEST(SimulatedHost, ADialogWithoutAnExitEndsAsClosedByTheUser)
{
    {
        // With no steps scripted, activation still returns no error, and the dialog ends as though
        // the user had closed it.
        ProbeHost probe;  // no steps at all
        ASSERT_EQ(probe.host.initialize(), 0);
        probe.state->outerStatus = 0;
        ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
        EXPECT_EQ(probe.state->outerActivateResult, PRO_TK_NO_ERROR);
        EXPECT_EQ(probe.state->outerStatus, 0);  // the status the plug-in set before activating
        EXPECT_TRUE(probe.host.lastDialog("Probe_Outer")->closedByUser);
        EXPECT_TRUE(probe.host.errors().empty());
    }
    {
        ProbeHost probe;  // a step that cannot be taken ends the activation
        // The press of a missing component fails, the later press of Ok is never taken, and the
        // dialog is closed as by the user, with one error naming the failed step.
        probe.host.script().dialog("Probe_Outer").press("Probe_Missing").press("Probe_Ok");
        ASSERT_EQ(probe.host.initialize(), 0);
        ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
        EXPECT_TRUE(probe.host.lastDialog("Probe_Outer")->closedByUser);
        ASSERT_EQ(probe.host.errors().size(), 1u);
        EXPECT_NE(probe.host.errors()[0].find("press Probe_Missing in Probe_Outer: no such component"),
                  std::string::npos);
    }
    {
        ProbeHost probe;
        probe.host.script().dialog("Probe_Outer").press("Probe_Cancel");
        ASSERT_EQ(probe.host.initialize(), 0);
        ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
        // Pressing Cancel makes the plug-in report a user abort instead of 0.
        EXPECT_EQ(probe.state->outerStatus, PRO_TK_USER_ABORT);
    }
}

TEST(SimulatedHost, FileDialogsTakeTheScriptsAnswers)
{
    ProbeHost probe;
    // Save answers are queued and taken one per save dialog in order: a path, a cancel, a failure,
    // and an over-long path; the open answer sits in a separate queue.
    probe.host.script().answerSaveDialog("/tmp/scenes/car.zvs");
    probe.host.script().cancelSaveDialog();
    probe.host.script().failSaveDialog();
    probe.host.script().answerSaveDialog("/tmp/" + std::string(300, 'x') + ".zvs");  // longer than a path field
    probe.host.script().answerOpenDialog("/tmp/anim/run.fra");
    ASSERT_EQ(probe.host.initialize(), 0);
    // The folder and name are written into the plug-in state after initialize, and the first save
    // request records them.
    std::wcscpy(probe.state->startFolder, L"/tmp/scenes");
    std::wcscpy(probe.state->defaultName, L"car.zvs");

    struct Case {
        const char* command;
        int status;
        std::wstring path;
    } cases[] = {
        {"Probe_Save", PRO_TK_NO_ERROR, L"/tmp/scenes/car.zvs"},
        {"Probe_Save", PRO_TK_USER_ABORT, L""},
        {"Probe_Save", PRO_TK_GENERAL_ERROR, L""},
        {"Probe_Save", PRO_TK_GENERAL_ERROR, L""},
        {"Probe_Save", PRO_TK_USER_ABORT, L""},  // no answer left: cancelled
        {"Probe_Open", PRO_TK_NO_ERROR, L"/tmp/anim/run.fra"},
        {"Probe_Open", PRO_TK_USER_ABORT, L""},
    };
    // Seven runs against four save answers and one open answer: the fifth save and the second open
    // find their queues empty and end as user aborts.
    for (const Case& c : cases) {
        ASSERT_EQ(probe.host.runCommand(c.command), 0);
        EXPECT_EQ(probe.state->fileStatus, c.status);
        EXPECT_EQ(std::wstring(probe.state->filePath), c.path);
    }
    const auto& requests = probe.host.fileDialogs();
    // Every dialog is recorded, including those that were cancelled, failed or left unanswered, so
    // there are exactly seven requests.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[0].kind, "save");
    EXPECT_EQ(requests[0].title, "Save as zvs");
    EXPECT_EQ(requests[0].filter, "*.zvs");
    EXPECT_EQ(requests[0].startFolder, "/tmp/scenes");
    EXPECT_EQ(requests[0].defaultName, "car.zvs");
    EXPECT_EQ(requests[1].answer, "cancel");
    EXPECT_EQ(requests[5].kind, "open");
    EXPECT_EQ(requests[5].title, "Locate .fra animation");
}

TEST(SimulatedHost, ServesTheFixturesModelsAndViews)
{
    ProbeHost probe;
    probe.host.loadModelText(kSession);
    ASSERT_EQ(probe.host.initialize(), 0);

    ProMdl model = nullptr;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_NO_ERROR);
    ProName name = L"";
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlNameGet)(model, name), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(name), L"bracket");
    int type = 0, mode = 0;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlTypeGet)(model, &type), PRO_TK_NO_ERROR);
    // The current model is the bracket, a part, so both the model type and the mode are part.
    EXPECT_EQ(type, PRO_MDL_PART);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProModeCurrentGet)(&mode), PRO_TK_NO_ERROR);
    EXPECT_EQ(mode, PRO_MODE_PART);

    ProUnitsystem system{};
    ProUnititem unit{};
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlPrincipalunitsystemGet)(model, &system), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(system.name), L"inch lbm Second");
    // The length unit comes from the model's length_unit attribute, and the system name from
    // unit_system.
    ASSERT_EQ(PROBE_FUNCTION(probe, ProUnitsystemUnitGet)(&system, PRO_UNITTYPE_LENGTH, &unit), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(unit.name), L"in");

    // Version stamps: equal texts are equal stamps, a changed model is not.
    // Each stamp handed out is a host record until ProVerstampFree.
    auto stampGet = PROBE_FUNCTION(probe, ProMdlVerstampGet);
    auto stampEqual = PROBE_FUNCTION(probe, ProVerstampEqual);
    auto stampFree = PROBE_FUNCTION(probe, ProVerstampFree);
    ProVerstamp before = nullptr, again = nullptr, after = nullptr;
    ASSERT_EQ(stampGet(model, &before), PRO_TK_NO_ERROR);
    ASSERT_EQ(stampGet(model, &again), PRO_TK_NO_ERROR);
    // Each get hands out a new handle even when the text is unchanged, so the two handles differ
    // while their stamps compare equal.
    EXPECT_NE(before, again);
    EXPECT_EQ(stampEqual(before, again), 1);
    // Changing the stamp's text from 7 to 8 makes the next stamp unequal to the earlier ones.
    probe.host.session().setVerstamp(*probe.host.session().current(), "8");
    ASSERT_EQ(stampGet(model, &after), PRO_TK_NO_ERROR);
    EXPECT_EQ(stampEqual(before, after), 0);
    // All three stamps stay live until they are freed, and they are the only live records.
    EXPECT_EQ(probe.host.liveAllocationsByKind(), (std::map<std::string, std::size_t>{{"verstamp", 3}}));
    for (ProVerstamp stamp : {before, again, after})
        EXPECT_EQ(stampFree(stamp), PRO_TK_NO_ERROR);
    EXPECT_EQ(probe.host.liveAllocations(), 0u);

    ProMatrix matrix;
    // A null view reads the current view; the matrix is read row by row, so [0][0] is the scale 2
    // and [3][1] is 20, the second number of the fourth row.
    ASSERT_EQ(PROBE_FUNCTION(probe, ProViewMatrixGet)(model, nullptr, matrix), PRO_TK_NO_ERROR);
    EXPECT_EQ(matrix[0][0], 2.0);
    EXPECT_EQ(matrix[3][1], 20.0);

    ProLine* names = nullptr;
    int count = 0;
    // View names come back in fixture order in a host array, and the returned count matches the
    // array's own size.
    ASSERT_EQ(PROBE_FUNCTION(probe, ProViewNamesGet)(model, &names, nullptr, &count), PRO_TK_NO_ERROR);
    ASSERT_EQ(count, 2);
    int size = 0;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProArraySizeGet)(names, &size), PRO_TK_NO_ERROR);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(std::wstring(names[0]), L"FRONT");
    EXPECT_EQ(std::wstring(names[1]), L"BROKEN");
    ProView front = nullptr, broken = nullptr, none = nullptr;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProViewNameToView)(model, names[0], &front), PRO_TK_NO_ERROR);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProViewNameToView)(model, names[1], &broken), PRO_TK_NO_ERROR);
    // A name that is not among the saved views fails.
    EXPECT_NE(PROBE_FUNCTION(probe, ProViewNameToView)(model, L"BACK", &none), PRO_TK_NO_ERROR);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProViewMatrixGet)(model, front, matrix), PRO_TK_NO_ERROR);
    EXPECT_EQ(matrix[3][0], 0.0);
    // BROKEN has no matrix attribute, so it resolves to a view but reading its matrix fails.
    EXPECT_NE(PROBE_FUNCTION(probe, ProViewMatrixGet)(model, broken, matrix), PRO_TK_NO_ERROR);
    // Only the names array is still live once the stamps have been freed.
    EXPECT_EQ(probe.host.liveAllocations(), 1u);
    ProArray array = names;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProArrayFree)(&array), PRO_TK_NO_ERROR);
    // Freeing the array through its handle also sets the caller's handle to null.
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(probe.host.liveAllocations(), 0u);
    EXPECT_TRUE(probe.host.errors().empty()) << joined(probe.host.errors());

    // The assembly has no unit, no current view; with it current Creo is in assembly mode.
    sim::Model* frame = probe.host.session().find("frame");
    // With the assembly current the mode becomes assembly, its unit system has no length unit, and
    // it has no current view to read.
    probe.host.session().setCurrent(frame);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProModeCurrentGet)(&mode), PRO_TK_NO_ERROR);
    EXPECT_EQ(mode, PRO_MODE_ASSEMBLY);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlPrincipalunitsystemGet)(sim::handleOf(frame), &system), PRO_TK_NO_ERROR);
    EXPECT_NE(PROBE_FUNCTION(probe, ProUnitsystemUnitGet)(&system, PRO_UNITTYPE_LENGTH, &unit), PRO_TK_NO_ERROR);
    EXPECT_NE(PROBE_FUNCTION(probe, ProViewMatrixGet)(sim::handleOf(frame), nullptr, matrix), PRO_TK_NO_ERROR);

    // With no current model, the get fails and leaves the output null.
    probe.host.session().setCurrent(nullptr);
    model = nullptr;
    EXPECT_NE(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_NO_ERROR);
    EXPECT_EQ(model, nullptr);
}

// Any host function fails for every subject when switched to, also one that
// checks no faults of its own: it answers a failure without running, and the
// call counts. The switch belongs to the host: the next one is unaffected.
TEST(SimulatedHost, AnyFunctionFailsForEverySubjectWhenSwitchedTo)
{
    // Both runs use a fresh host, so the passing run shows what the failing run would return
    // without the switch.
    for (const bool failing : {true, false}) {
        SCOPED_TRACE(failing);
        ProbeHost probe;
        probe.host.loadModelText(kSession);
        ASSERT_EQ(probe.host.initialize(), 0);
        if (failing)
            probe.host.failFunction("ProModeCurrentGet");
        int mode = -7;
        EXPECT_EQ(PROBE_FUNCTION(probe, ProModeCurrentGet)(&mode), failing ? PRO_TK_GENERAL_ERROR : PRO_TK_NO_ERROR);
        // The -7 is unchanged only when the call was failed by the switch, which shows the
        // function wrote nothing.
        EXPECT_EQ(mode, failing ? -7 : PRO_MODE_PART);
        // The forced failure still counts as a call, and it adds no error to the host's list.
        EXPECT_EQ(probe.host.callCount("ProModeCurrentGet"), 1);
        EXPECT_TRUE(probe.host.errors().empty());
    }
}

TEST(SimulatedHost, RejectsMisuseOfHostArraysAndHandles)
{
    ProbeHost probe;
    probe.host.loadModelText(kSession);
    ASSERT_EQ(probe.host.initialize(), 0);
    ProArray array = nullptr;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProArrayAlloc)(3, sizeof(double), 1, &array), PRO_TK_NO_ERROR);
    int size = 0;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProArraySizeGet)(array, &size), PRO_TK_NO_ERROR);
    EXPECT_EQ(size, 3);
    // The new array reads as zero, shown here by its last element.
    EXPECT_EQ(static_cast<double*>(array)[2], 0.0);
    ProArray copy = array;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProArrayFree)(&array), PRO_TK_NO_ERROR);
    EXPECT_EQ(PROBE_FUNCTION(probe, ProArrayFree)(&copy), PRO_TK_GENERAL_ERROR);  // freed twice
    int local = 0;
    ProName name = L"";
    // The address of a local int is not a model handle, so the host refuses it.
    EXPECT_EQ(PROBE_FUNCTION(probe, ProMdlNameGet)(reinterpret_cast<ProMdl>(&local), name), PRO_TK_GENERAL_ERROR);
    // A stamp given back twice, and a stamp that is no stamp.
    ProMdl model = nullptr;
    ProVerstamp stamp = nullptr;
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_NO_ERROR);
    ASSERT_EQ(PROBE_FUNCTION(probe, ProMdlVerstampGet)(model, &stamp), PRO_TK_NO_ERROR);
    EXPECT_EQ(PROBE_FUNCTION(probe, ProVerstampFree)(stamp), PRO_TK_NO_ERROR);
    EXPECT_EQ(PROBE_FUNCTION(probe, ProVerstampFree)(stamp), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(PROBE_FUNCTION(probe, ProVerstampEqual)(reinterpret_cast<ProVerstamp>(&local), stamp),
              PRO_TK_GENERAL_ERROR);
    // The four misuses above each record one error: the array freed twice, the bad model handle,
    // the stamp freed twice, and the stamp that is no stamp.
    EXPECT_EQ(probe.host.errors().size(), 4u);
}

TEST(SimulatedHost, RefusesFixturesThatDoNotRead)
{
    const char* bad[] = {
        "<creo_session><model name='a'>",                                                       // not well-formed
        "<session/>",                                                                           // wrong root
        "<creo_session><model/></creo_session>",                                                // no name
        "<creo_session><model name='a' type='sketch'/></creo_session>",                         // unknown type
        "<creo_session><model name='a'><current_view matrix='1 0 0'/></model></creo_session>",  // short matrix
        "<creo_session><model name='a'><surface/></model></creo_session>",                      // unknown element
        "<creo_session current='b'><model name='a'/></creo_session>",                           // unknown current model
        "<creo_session><model name='a'/><model name='a'/></creo_session>",                      // name twice
    };
    // A single session parses every bad text in turn, and each one must throw instead of being
    // partly accepted.
    sim::Session session;
    for (const char* xml : bad)
        EXPECT_THROW(session.parseFixture(xml), std::runtime_error) << xml;
    // A file that cannot be opened is refused with the same exception type as one that does not
    // parse.
    EXPECT_THROW(session.loadFixture("/nonexistent/fixture.xml"), std::runtime_error);
}
