// The animation dialog "Zelvane_Animation": built and run through the
// simulated host before a request when the mechanism prompt is on, with
// Browse answered by the host's open dialog, and Export reading the frame
// file into the plug-in's table.
#include "animation/animation_dialog.h"
#include "core/creo_plugin.h"
#include "dialog_test_support.h"
#include "in_process_host.h"
#include "platform/text.h"
#include "live_link_test_support.h"
#include "placement_test_support.h"
#include "request_test_support.h"
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::joined;
using dialogtest::messageText;

// Used both to script the user's presses and to find the shown dialog afterwards.
const char* const kDialog = "Zelvane_Animation";
// The input panel that holds the frame file's path.
const char* const kPanel = "Zelvane_Animation_Inputpanel";

// Two frames of a part that moves and one that stays.
const char* const kFrameFile =
    "parts: 2\nframes: 2\n"
    "MaFrame 1\nPart: 1 (40) 1 0 0 0 1 0 0 0 1 0 0 0\nPart: 1 (41) 1 0 0 0 1 0 0 0 1 0 0 0\n"
    "MaFrame 2\nPart: 1 (40) 1 0 0 0 1 0 0 0 1 5 0 0\nPart: 1 (41) 1 0 0 0 1 0 0 0 1 0 0 0\n";

// The path is put into the XML exactly as given, with the mechanism prompt switched on.
std::string settingsWithPrompt(const std::string& fraPath)
{
    return "<s><promptForMechanism>true</promptForMechanism><fraPath>" + fraPath + "</fraPath></s>";
}

using dialogtest::valuesOf;

using placementtest::pathOf;

// The built plug-in in the simulated host, on a part, with the prompt on.
class AnimationDialogTest : public ::testing::Test {
protected:
    // Writes the settings before the host starts, then starts it on the part fixture; the default
    // leaves no frame file stored.
    void start(const std::string& fraPath = std::string())
    {
        writeFile(settingsFileName(), settingsWithPrompt(fraPath));
        host = requesttest::startHost(requesttest::PartFixture().xml());
    }

    // Runs Render (no Zelvane installed: the request itself prints "Failed");
    // the animation dialog it showed.
    const sim::Dialog& runRender(const std::string& printed)
    {
        ::testing::internal::CaptureStdout();
        // The command returns 0 even when the request fails. Its standard output is compared
        // whole, so an empty printed string means the request ended before printing anything.
        EXPECT_EQ(host->runCommand("ZV8_Plugin_Render"), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), printed);
        const sim::Dialog* dialog = host->lastDialog(kDialog);
        // Throws instead of using ASSERT, because fatal gtest assertions cannot be used in a
        // function that returns a reference.
        if (dialog == nullptr) {
            throw std::runtime_error("no animation dialog");
        }
        return *dialog;
    }

    // Skipped when the test never started a host.
    void TearDown() override
    {
        if (host) {
            dialogtest::expectCleanEnd(*host, "the panel's text not given back");
        }
    }

    requesttest::WorkFolder folder;  // declared first: outlives the host
    // Members are destroyed in reverse order: the host first, then this variable, then the work
    // folder.
    livetest::ScopedEnv registry{"ZELVANE_REGISTRY", folder / "no-registry.xml"};
    std::unique_ptr<sim::CreoHost> host;
};

}  // namespace

TEST_F(AnimationDialogTest, BuildsItsComponentsInOrderAndCancelEndsTheRequest)
{
    // The stored path is checked below as the panel's initial value, and in the settings file
    // after Cancel.
    start("C:\\anim\\run.fra");
    // The save dialog is answered, so going on would have written scene.zvs; the check after
    // Cancel shows nothing was written.
    host->script().answerSaveDialog(folder / "scene.zvs");
    host->script().dialog(kDialog).press("Zelvane_Animation_Cancel");
    host->script().dialog("ExportFinished").press("ExportOk");
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Export"), 0);
    const sim::Dialog* shown = host->lastDialog(kDialog);
    ASSERT_NE(shown, nullptr);
    const sim::Dialog& dialog = *shown;

    // The components in the order the dialog is expected to build them: label, a layout with the
    // panel and Browse, a separator, and a row with Export and Cancel.
    const std::vector<dialogtest::ExpectedComponent> expected = {
        {"Zelvane_Animation_Label", "label", kDialog, 0, 0, 1, messageText("zelvanePluginAnimationLabel"), ""},
        {"Zelvane_Animation_Layout", "layout", kDialog, 1, 0, 1, "", ""},
        {kPanel, "inputpanel", "Zelvane_Animation_Layout", 0, 0, 1, "", ""},
        {"Zelvane_Animation_Browse", "pushbutton", "Zelvane_Animation_Layout", 0, 1, 1,
         messageText("zelvanePluginBrowse"), ""},
        {"Zelvane_OK_Separator", "separator", kDialog, 2, 0, 1, "", ""},
        {"Zelvane_Animation_OK_Layout", "layout", kDialog, 3, 0, 1, "", ""},
        {"Zelvane_Animation_Export", "pushbutton", "Zelvane_Animation_OK_Layout", 0, 0, 1,
         messageText("zelvanePluginOk"), messageText("zelvanePluginAnimationExportHelp")},
        {"Zelvane_Animation_Cancel", "pushbutton", "Zelvane_Animation_OK_Layout", 0, 1, 1,
         messageText("zelvanePluginCancel"), messageText("zelvanePluginCancel")},
    };
    dialogtest::expectComponents(dialog, expected);
    // Every listed component must have left offset -1, and every pushbutton an activate action, so
    // that pressing it calls something.
    for (const dialogtest::ExpectedComponent& e : expected) {
        const sim::DialogComponent& c = *dialog.component(e.name);
        EXPECT_EQ(c.grid.leftOffset, -1) << e.name;
        if (c.kind == "pushbutton") {
            EXPECT_NE(c.activateAction, nullptr) << e.name;
        }
    }
    // The label and the button row must be unattached on both the left and the right.
    for (const char* detached : {"Zelvane_Animation_Label", "Zelvane_Animation_OK_Layout"}) {
        EXPECT_EQ(dialog.component(detached)->attribute("unattach_left"), "1") << detached;
        EXPECT_EQ(dialog.component(detached)->attribute("unattach_right"), "1") << detached;
    }
    const sim::DialogComponent& panel = *dialog.component(kPanel);
    EXPECT_EQ(panel.attribute("inputtype"), "1");
    EXPECT_EQ(panel.attribute("maxlen"), "260");
    EXPECT_EQ(panel.attribute("value"), "C:\\anim\\run.fra");
    // Cancel was the only press, and after it the dialog is expected to be destroyed with exit
    // status -3.
    EXPECT_FALSE(dialog.resizable);
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_EQ(dialog.exitStatus, -3);

    // Cancel ended the request before it wrote anything; the command went on.
    EXPECT_FALSE(requesttest::exists(folder / "scene.zvs"));
    EXPECT_NE(host->lastDialog("ExportFinished"), nullptr);
    // Cancel leaves the stored frame file path in the settings file unchanged.
    PluginSettings saved;
    ASSERT_TRUE(readSettingsFile(settingsFileName(), saved));
    EXPECT_EQ(saved.fraPath, L"C:\\anim\\run.fra");
}

TEST_F(AnimationDialogTest, BrowseStartsAtTheStoredFrameFile)
{
    struct Case {
        const char* what;
        std::string fraPath;
        std::string folder;
        std::string name;
    };
    // 257 f's after "C:\" make a 260-character folder, and 36 n's plus ".fra" make a 40-character
    // name; each is too long for its field in the open dialog.
    const std::string folder260 = "C:\\" + std::string(257, 'f');
    const std::string name40 = std::string(36, 'n') + ".fra";
    // The stored path splits into the open dialog's start folder and file name before the name;
    // without a backslash, the whole text counts as the folder.
    const Case cases[] = {
        {"folder and name", "C:\\anim\\run.fra", "C:\\anim", "run.fra"},
        {"nothing stored", "", "", ""},
        {"no separator: all folder", "run.fra", "run.fra", ""},
        {"a name too long for its field is left empty", "C:\\anim\\" + name40, "C:\\anim", ""},
        {"a folder too long for its field is left empty", folder260 + "\\run.fra", "", "run.fra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh host and fresh settings, with the old host gone before the new
        // settings are written.
        host.reset();
        start(c.fraPath);
        // The open dialog is cancelled and then the animation dialog is cancelled, so Render
        // prints nothing.
        host->script().cancelOpenDialog();
        host->script().dialog(kDialog).press("Zelvane_Animation_Browse").press("Zelvane_Animation_Cancel");
        const sim::Dialog& dialog = runRender("");
        // The Browse press is expected to open exactly one file dialog.
        ASSERT_EQ(host->fileDialogs().size(), 1u);
        dialogtest::expectFileDialog(host->fileDialogs()[0], "open", "Locate .fra animation", "*.fra", c.folder,
                                     c.name);
        EXPECT_EQ(dialog.component(kPanel)->attribute("value"), c.fraPath);  // a cancelled Browse changes nothing
    }
}

TEST_F(AnimationDialogTest, BrowsePutsOnlyAChosenFileIntoThePanel)
{
    struct Case {
        const char* answer;  // what the open dialog answers
        std::string panel;   // the panel afterwards
        bool enabled;        // Export enabled by Browse
    };
    // Each answer becomes a file_open script line, e.g. "file_open cancel". The stored
    // "C:\old.fra" shows whether the panel kept its value.
    const Case cases[] = {
        {"/frames/run two.fra", "/frames/run two.fra", true},
        {"cancel", "C:\\old.fra", false},
        {"error", "C:\\old.fra", false},  // a failed dialog counts as cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.reset();
        start("C:\\old.fra");
        std::string error;
        ASSERT_TRUE(host->script().parse(std::string("file_open ") + c.answer + "\n", error)) << error;
        host->script().dialog(kDialog).press("Zelvane_Animation_Browse").press("Zelvane_Animation_Cancel");
        const sim::Dialog& dialog = runRender("");
        EXPECT_EQ(dialog.component(kPanel)->attribute("value"), c.panel);
        // Values recorded for ProUIPushbuttonEnable on Export: one after a chosen file, none after
        // a cancelled or failed dialog.
        EXPECT_EQ(valuesOf(dialog, "ProUIPushbuttonEnable", "Zelvane_Animation_Export").size(), c.enabled ? 1u : 0u);
        PluginSettings saved;
        ASSERT_TRUE(readSettingsFile(settingsFileName(), saved));
        EXPECT_EQ(saved.fraPath, L"C:\\old.fra") << "Browse stores nothing";
    }
}

// Render from the settings dialog with the prompt on: the animation dialog
// opens while the settings dialog is still open; cancelling it ends the
// request, and the settings stay saved.
TEST_F(AnimationDialogTest, OpensInsideTheSettingsDialogsRender)
{
    // The settings start empty; checking the prompt box in the settings dialog turns the prompt on
    // before Export runs the render.
    writeFile(settingsFileName(), "<s/>");
    host = requesttest::startHost(requesttest::PartFixture().xml());
    host->script().dialog("Zelvane_Settings").check("ZelVane_Mechanism_Prompt_Check", true).press("Zelvane_Export");
    host->script().dialog(kDialog).press("Zelvane_Animation_Cancel");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(host->runCommand("ZV8_Plugin_Settings"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the request ended before the live link";
    const sim::Dialog* animation = host->lastDialog(kDialog);
    ASSERT_NE(animation, nullptr);
    // Depth 1: the animation dialog opened on top of the settings dialog, which was still open.
    EXPECT_EQ(animation->depth, 1);
    EXPECT_TRUE(host->lastDialog("Zelvane_Settings")->destroyed);
    PluginSettings saved;
    ASSERT_TRUE(readSettingsFile(settingsFileName(), saved));
    EXPECT_TRUE(saved.promptForMechanism);
}

// In this process, so the plug-in's table and fraPath can be read.
class AnimationDialogInProcessTest : public ::testing::Test {
protected:
    // Loads the part fixture before each test. startWith starts the host later, so each test
    // chooses the stored path.
    void SetUp() override { host.state.session.parseFixture(requesttest::PartFixture().xml()); }
    void startWith(const std::string& fraPath)
    {
        writeFile(settingsFileName(), settingsWithPrompt(fraPath));
        ASSERT_EQ(host.start(), 0);
        // The started host is expected to have set the global plug-in, whose table and settings
        // the tests read directly.
        ASSERT_NE(ThePlugin, nullptr);
        // Something an earlier read left, to see whether the table changes.
        plugin().animationMap[pathOf({99})] = {PlacementMatrix::identity(), PlacementMatrix::identity()};
        plugin().frameCount = 5;
    }
    void TearDown() override
    {
        // Each test must end with no host errors, no live allocations and no unused scripted
        // steps; a scripted press that never happened fails the test.
        EXPECT_TRUE(host.state.errors.empty()) << joined(host.state.errors);
        EXPECT_EQ(host.state.allocations.live(), 0u);
        EXPECT_TRUE(host.state.script.unused().empty()) << joined(host.state.script.unused());
    }
    CreoPlugin& plugin() { return *ThePlugin; }
    sim::DialogSteps steps() { return host.state.script.dialog(kDialog); }
    // The first id of each path in the table, in the map's order.
    std::vector<int> tableIds() const
    {
        std::vector<int> ids;
        for (const auto& entry : ThePlugin->animationMap) {
            ids.push_back(entry.first.ids[0]);
        }
        return ids;
    }

    requesttest::WorkFolder folder;
    InProcessHost host;
};

TEST_F(AnimationDialogInProcessTest, ExportStoresThePanelsPathSavesAndReadsTheFileWhenItOpens)
{
    const std::string frames = folder / "mechanism été.fra";  // opened from its UTF-8 form
    writeFile(frames, kFrameFile);
    struct Case {
        const char* what;
        std::string typed;  // into the panel, unless Browse chooses
        bool browse;
        std::vector<int> table;
        int32_t frameCount;
    };
    // The frame file moves part 40 and keeps part 41 still, so a read leaves only 40 in the table
    // with 2 frames. A case that reads nothing leaves the leftover 99 and 5.
    const Case cases[] = {
        {"chosen with Browse", "", true, {40}, 2},
        {"typed", frames, false, {40}, 2},
        {"an empty panel reads nothing", "", false, {99}, 5},
        {"a path that does not open reads nothing", folder / "missing.fra", false, {99}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.state.script = sim::UserScript();
        // The plug-in started in the first case stays for the later cases; each case resets the
        // script and the table instead.
        if (ThePlugin == nullptr) {
            startWith("C:\\old.fra");
        }
        // Puts back the leftover entry 99 and frameCount 5, so a case that reads nothing leaves
        // them visibly unchanged.
        plugin().animationMap.clear();
        plugin().animationMap[pathOf({99})] = {PlacementMatrix::identity(), PlacementMatrix::identity()};
        plugin().frameCount = 5;
        sim::DialogSteps user = steps();
        if (c.browse) {
            host.state.script.answerOpenDialog(frames);
            user.press("Zelvane_Animation_Browse");
        } else {
            user.set(kPanel, c.typed);
        }
        user.press("Zelvane_Animation_Export");
        EXPECT_TRUE(promptForMechanismAnimation(plugin()));
        // Browse stores the chosen file. Typing stores the typed text, even when it is empty or
        // does not open.
        const std::string stored = c.browse ? frames : c.typed;
        EXPECT_EQ(plugin().pluginSettings.fraPath, platform::utf8ToWide(stored));
        PluginSettings saved;
        ASSERT_TRUE(readSettingsFile(settingsFileName(), saved));
        EXPECT_EQ(saved.fraPath, plugin().pluginSettings.fraPath);
        EXPECT_EQ(tableIds(), c.table);
        EXPECT_EQ(plugin().frameCount, c.frameCount);
    }
}

TEST_F(AnimationDialogInProcessTest, CancelChangesNothingAndRefuses)
{
    const std::string frames = folder / "run.fra";
    writeFile(frames, kFrameFile);
    startWith("C:\\old.fra");
    // The settings file's bytes before the prompt, to show that Cancel writes nothing even after
    // Browse chose a file.
    const std::string before = readFile(settingsFileName());
    host.state.script.answerOpenDialog(frames);
    steps().press("Zelvane_Animation_Browse").press("Zelvane_Animation_Cancel");
    EXPECT_FALSE(promptForMechanismAnimation(plugin()));
    EXPECT_EQ(plugin().pluginSettings.fraPath, L"C:\\old.fra");
    EXPECT_EQ(readFile(settingsFileName()), before);
    EXPECT_EQ(tableIds(), std::vector<int>{99});
    EXPECT_EQ(plugin().frameCount, 5);
}

TEST_F(AnimationDialogInProcessTest, WithoutACurrentModelNothingIsShown)
{
    startWith("");
    // With no current model, the prompt refuses before any dialog is created.
    host.state.session.setCurrent(nullptr);
    EXPECT_FALSE(promptForMechanismAnimation(plugin()));
    EXPECT_TRUE(host.state.dialogs.empty());
}

TEST_F(AnimationDialogInProcessTest, AStoredPathTooLongForThePanelsCopyLeavesItEmpty)
{
    startWith("");
    for (size_t length : {size_t(1023), size_t(1024)}) {
        SCOPED_TRACE(length);
        // length - 3 p's after "C:\" give a path of exactly length characters, so 1023 fits the
        // panel's copy and 1024 does not.
        plugin().pluginSettings.fraPath = L"C:\\" + std::wstring(length - 3, L'p');
        steps().press("Zelvane_Animation_Cancel");
        EXPECT_FALSE(promptForMechanismAnimation(plugin()));
        const sim::Dialog& dialog = *host.state.dialogs.back();
        // A stored path that is too long is not set at all, so the panel stays empty instead of
        // holding part of the path.
        EXPECT_EQ(valuesOf(dialog, "ProUIInputpanelValueSet", kPanel).size(), length < 1024 ? 1u : 0u);
        EXPECT_EQ(dialog.component(kPanel)->value.size(), length < 1024 ? length : 0u);
    }
}

TEST_F(AnimationDialogInProcessTest, TypingStopsAtThePanelsMaximumLength)
{
    startWith("");
    // 300 typed characters; the stored path keeps only the first 260, the panel's maxlen.
    steps().set(kPanel, std::string(300, 'a')).press("Zelvane_Animation_Export");
    EXPECT_TRUE(promptForMechanismAnimation(plugin()));
    EXPECT_EQ(plugin().pluginSettings.fraPath, std::wstring(260, L'a'));
}

TEST_F(AnimationDialogInProcessTest, AFailingBrowseRaisesNothingIntoTheHost)
{
    // Replaces the host's ProFileOpen with one that throws. The plug-in must catch it, report it
    // on standard error and leave the panel's stored value in place.
    SIM_HOST_FUNCTION(host.state.table, ProFileOpen,
                      [](ProAppId, const wchar_t*, const wchar_t*, ProPath*, ProName*, const wchar_t*, const wchar_t*,
                         wchar_t*) -> ProError { throw std::runtime_error("the file dialog failed"); });
    startWith("C:\\old.fra");
    steps().press("Zelvane_Animation_Browse").press("Zelvane_Animation_Cancel");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(promptForMechanismAnimation(plugin()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("the file dialog failed"), std::string::npos);
    EXPECT_EQ(host.state.dialogs.back()->component(kPanel)->attribute("value"), "C:\\old.fra");
}
