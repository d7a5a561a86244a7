/*
 * A test plug-in that registers five commands through the host kit and records what happens in one
 * process-wide ProbeState, which tests read through probe_state. initializePlugin registers the
 * commands and returns whatever result the test stored in the state. The command handlers exercise
 * dialogs, message lookup, spin box updates, a dialog nested in another and the file dialogs, and
 * write their results back into the state. probe_function hands out the kit's toolkit functions by
 * name, using the PRO_TOOLKIT_FUNCTIONS list.
 */
#include "probe_plugin.h"

#include <cstring>
#include <stdexcept>

#include "host/plugin_entry.h"
#include "host/pro_host_abi.h"
#include "host/pro_toolkit.h"

#if defined(_WIN32)
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// A function-local static is created on first use and shared by the handlers and probe_state, so
// tests see the very object the handlers change.
ProbeState& probe()
{
    static ProbeState state;
    return state;
}

ProCmdAccessState alwaysAvailable(ProCmdAccessMode) { return PRO_CMD_ACCESS_AVAILABLE; }
// Given to "Probe_Unavailable" so tests can check that the host refuses to run a command whose
// access check says it is unavailable.
ProCmdAccessState neverAvailable(ProCmdAccessMode) { return PRO_CMD_ACCESS_UNAVAILABLE; }

int onHello(ProCmdId, ProAppData)
{
    // The count goes up before the throw, so a run that throws still counts.
    probe().helloRuns += 1;
    if (probe().helloThrows)
        throw std::runtime_error("hello failed");
    return 0;
}

int onUnavailable(ProCmdId, ProAppData) { return 0; }

// Every cell is built the same way, a single cell attached on all sides and resizable, differing
// only in row and column.
ProUIGridopts grid(int row, int column)
{
    ProUIGridopts g{};
    g.row = row;
    g.column = column;
    g.horzCells = g.vertCells = 1;
    g.attachTop = g.attachBottom = g.attachLeft = g.attachRight = 1;
    g.horzResize = g.vertResize = 1;
    g.topOffset = g.bottomOffset = g.leftOffset = g.rightOffset = -1;
    return g;
}

// These exit values (0, PRO_TK_USER_ABORT, 5) are what tests expect to find in outerStatus and
// innerStatus.
void onOuterOk(char* dialog, char*, ProAppData) { (void)ProUIDialogExit(dialog, 0); }
void onOuterCancel(char* dialog, char*, ProAppData) { (void)ProUIDialogExit(dialog, PRO_TK_USER_ABORT); }
void onInnerOk(char* dialog, char*, ProAppData) { (void)ProUIDialogExit(dialog, 5); }

void onSpin(char* dialog, char* component, ProAppData data)
{
    // data is the &probe() given when the update action was set on "Probe_Spin".
    auto* state = static_cast<ProbeState*>(data);
    state->spinUpdates += 1;
    (void)ProUISpinboxDoubleGet(dialog, component, &state->lastSpinValue);
}

// Runs from the outer dialog's button, so the inner dialog is created, activated and destroyed
// while the outer activation is still running, and its exit status ends up in innerStatus.
void onNested(char*, char*, ProAppData)
{
    ProUIGridopts g = grid(0, 0);
    (void)ProUIDialogCreate("Probe_Inner", nullptr);
    (void)ProUIDialogPushbuttonAdd("Probe_Inner", "Probe_InnerOk", &g);
    (void)ProUIPushbuttonActivateActionSet("Probe_Inner", "Probe_InnerOk", onInnerOk, nullptr);
    int status = 0;
    (void)ProUIDialogActivate("Probe_Inner", &status);
    (void)ProUIDialogDestroy("Probe_Inner");
    probe().innerStatus = status;
}

int onDialog(ProCmdId, ProAppData)
{
    const char* d = "Probe_Outer";
    (void)ProUIDialogCreate(d, nullptr);
    ProUIGridopts g = grid(0, 0);
    (void)ProUIDialogLabelAdd(d, "Probe_Label", &g);
    ProLine text;
    (void)ProMessageToBuffer(text, L"zelvane_plugin_msg.txt", "zelvanePluginExportFinishedLabel");
    (void)ProUILabelTextSet(d, "Probe_Label", text);
    g = grid(1, 0);
    (void)ProUIDialogSpinboxAdd(d, "Probe_Spin", &g);
    (void)ProUISpinboxDoubleSet(d, "Probe_Spin", 0.25);
    (void)ProUISpinboxUpdateActionSet(d, "Probe_Spin", onSpin, &probe());
    (void)ProUISpinboxDoubleSet(d, "Probe_Spin", 0.5);  // set by the program: no update action
    g = grid(2, 0);
    (void)ProUIDialogLayoutAdd(d, "Probe_Buttons", &g);
    (void)ProUILayoutUnattachLeft(d, "Probe_Buttons");
    g = grid(0, 0);
    (void)ProUILayoutPushbuttonAdd(d, "Probe_Buttons", "Probe_Ok", &g);
    (void)ProUIPushbuttonTextSet(d, "Probe_Ok", L"OK");
    g = grid(0, 1);
    (void)ProUILayoutPushbuttonAdd(d, "Probe_Buttons", "Probe_Cancel", &g);
    g = grid(0, 2);
    (void)ProUILayoutPushbuttonAdd(d, "Probe_Buttons", "Probe_Nested", &g);
    (void)ProUIPushbuttonActivateActionSet(d, "Probe_Ok", onOuterOk, nullptr);
    (void)ProUIPushbuttonActivateActionSet(d, "Probe_Cancel", onOuterCancel, nullptr);
    (void)ProUIPushbuttonActivateActionSet(d, "Probe_Nested", onNested, nullptr);
    (void)ProUIDialogDisableResizing(d);
    int status = 0;
    // The call's own return is kept apart from the exit status that the button actions pass to
    // ProUIDialogExit.
    probe().outerActivateResult = ProUIDialogActivate(d, &status);
    probe().outerStatus = status;
    (void)ProUIDialogDestroy(d);
    return 0;
}

int fileDialog(bool save)
{
    ProbeState& state = probe();
    // Cleared first so that a path from an earlier run does not remain when the dialog writes
    // none.
    state.filePath[0] = L'\0';
    // Both dialogs take the start folder and default name that the test stored in the state; the
    // dialog's result goes into fileStatus and the handler itself always returns 0.
    state.fileStatus = save ? ProFileSave(L"Save as zvs", L"*.zvs", nullptr, nullptr, state.startFolder,
                                          state.defaultName, state.filePath)
                            : ProFileOpen(L"Locate .fra animation", L"*.fra", nullptr, nullptr, state.startFolder,
                                          state.defaultName, state.filePath);
    return 0;
}

int onSave(ProCmdId, ProAppData) { return fileDialog(true); }
int onOpen(ProCmdId, ProAppData) { return fileDialog(false); }

}  // namespace

int initializePlugin(int, char*[], char*, char*, wchar_t*)
{
    ProbeState& state = probe();
    // The count goes up before the optional throw, so a throwing initialisation still counts.
    state.initializeCount += 1;
    if (state.initializeThrows)
        throw std::runtime_error("initialisation failed");
    ProCmdId id = 0;
    // Only this registration's result is kept; the icon and designation that follow use its id,
    // since id is overwritten only by the later registrations.
    state.registerResult = ProCmdActionAdd("Probe_Hello", onHello, 2, alwaysAvailable, 1, 0, &id);
    (void)ProCmdIconSet(id, "zv_export.png");
    (void)ProCmdDesignate(id, "zelvanePluginExport", "zelvanePluginExportHelp", "Probe Hello Description",
                          L"zelvane_plugin_msg.txt");
    (void)ProCmdActionAdd("Probe_Unavailable", onUnavailable, 2, neverAvailable, 1, 0, &id);
    (void)ProCmdActionAdd("Probe_Dialog", onDialog, 2, alwaysAvailable, 1, 0, &id);
    (void)ProCmdActionAdd("Probe_Save", onSave, 2, alwaysAvailable, 1, 0, &id);
    (void)ProCmdActionAdd("Probe_Open", onOpen, 2, alwaysAvailable, 1, 0, &id);
    return state.initializeResult;
}

void terminatePlugin() { probe().terminateCount += 1; }

// Exported with C linkage so tests can look it up by name in the loaded library.
extern "C" PROBE_EXPORT ProbeState* probe_state() { return &probe(); }

// Each entry of the list compares the wanted name with the function's name in text and returns the
// function's address; the other entry fields are ignored.
#define PROBE_FUNCTION_ENTRY(name, folder, availability, params, args)                                                 \
    if (std::strcmp(wanted, #name) == 0)                                                                               \
        return reinterpret_cast<void*>(&name);

extern "C" PROBE_EXPORT void* probe_function(const char* wanted)
{
    // A null name returns null before it could reach strcmp.
    if (wanted == nullptr)
        return nullptr;
    PRO_TOOLKIT_FUNCTIONS(PROBE_FUNCTION_ENTRY)
    return nullptr;
}
