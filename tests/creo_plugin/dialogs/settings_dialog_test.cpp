// The settings dialog "Zelvane_Settings" through the simulated host, played
// as a user would: built from the settings file, the spin box and the slider
// following each other, OK, Cancel, and Render and Update started from it.
#include "creo_host.h"
#include "dialog_test_support.h"
#include "in_process_host.h"
#include "live_link_test_support.h"
#include "request_test_support.h"
#include "dialogs/settings_dialog.h"
#include "core/settings_file.h"
#include "standin_fixture.h"

#include "core/creo_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::callsOn;
using dialogtest::joined;
using dialogtest::messageText;

// Name that steps() and lastDialog use to find the settings dialog; kSettingsCommand is the
// command that opens it.
const char* const kDialog = "Zelvane_Settings";
const char* const kSettingsCommand = "ZV8_Plugin_Settings";

class SettingsDialogTest : public ::testing::Test {
protected:
    // The plug-in in a host on a part; the settings file, when given, in place first.
    void start(const std::string& settingsXml = std::string(), bool modelCurrent = true)
    {
        // An empty string writes no file, so the plug-in starts on its defaults or on whatever an
        // earlier case left behind; loops that need defaults remove the file first.
        if (!settingsXml.empty()) {
            writeFile(settingsFileName(), settingsXml);
        }
        // current set to false gives a session with no current model, which the test without a
        // dialog relies on.
        requesttest::PartFixture part;
        part.current = modelCurrent;
        host = requesttest::startHost(part.xml());
    }

    // Script of user steps for this dialog; steps are queued before the command runs, and the host
    // plays them while the dialog is shown.
    sim::DialogSteps steps() { return host->script().dialog(kDialog); }

    // Opens the dialog with the Settings command; the dialog it showed.
    const sim::Dialog& open()
    {
        // runCommand returns once the dialog has closed, and the tests expect 0 even when no
        // dialog opens.
        EXPECT_EQ(host->runCommand(kSettingsCommand), 0);
        const sim::Dialog* dialog = host->lastDialog(kDialog);
        // Throws instead of returning a reference through a null pointer, so a missing dialog ends
        // the test with this message.
        if (dialog == nullptr) {
            throw std::runtime_error("the settings dialog was not shown");
        }
        return *dialog;
    }

    static PluginSettings saved()
    {
        PluginSettings settings;
        settings.upAxis = -100;  // tells "not in the file" from a value
        // Expects OK, Render or Update to have written the file; readSettingsFile returns false
        // when it is missing.
        EXPECT_TRUE(readSettingsFile(settingsFileName(), settings));
        return settings;
    }

    void TearDown() override
    {
        // Only when a host was started; the check reports arrays the host handed out that the
        // plug-in did not give back.
        if (host) {
            dialogtest::expectCleanEnd(*host, "host arrays not given back");
        }
    }

    requesttest::WorkFolder folder;  // declared first: outlives the host
    std::unique_ptr<sim::CreoHost> host;
};

double number(const sim::DialogComponent& component, const std::string& attribute)
{
    // Attributes are kept as text; std::stod turns them back into doubles and throws on text that
    // is not a number.
    return std::stod(component.attribute(attribute));
}

// The values one function was called with on one component, in order.
using dialogtest::valuesOf;

}  // namespace

TEST_F(SettingsDialogTest, BuildsEveryComponentInOrderWithItsPlaceAndTexts)
{
    start();
    // Cancel is queued before opening, so the dialog closes without saving and only the way it was
    // built is inspected.
    steps().press("Zelvane_Cancel");
    const sim::Dialog& dialog = open();

    const std::string tess = messageText("zelvanePluginSettingsLabelTess");
    const std::string tessHelp = messageText("zelvanePluginSettingsTessHelp");
    // Each entry gives name, kind, parent, three grid numbers, text and help text; the four
    // buttons sit in Zelvane_OK_Layout and everything else in the dialog's own grid.
    const std::vector<dialogtest::ExpectedComponent> expected = {
        {"Zelvane_Tess_Level_Label", "label", kDialog, 0, 0, 1, tess, ""},
        {"stepbox", "spinbox", kDialog, 0, 1, 1, "", tessHelp},
        {"Zelvane_Tess_Level_Slider_Label", "label", kDialog, 1, 0, 1, tess, ""},
        {"Zelvane_Tess_Level_Slider", "slider", kDialog, 1, 1, 1, "", tessHelp},
        {"ZelVane_Materials_Label", "label", kDialog, 2, 0, 1, messageText("zelvanePluginSettingsLabelMaterials"), ""},
        {"ZelVane_Separate_Materials_Check", "checkbutton", kDialog, 2, 1, 1,
         messageText("zelvanePluginSettingsSeparateMaterialsLabel"),
         messageText("zelvanePluginSettingsSeparateMaterialsHelp")},
        {"ZelVane_Use_Assembly_Materials_Check", "checkbutton", kDialog, 3, 1, 1,
         messageText("zelvanePluginSettingsUseAssemblyAssignmentsLabel"), ""},
        {"ZelVane_NURBS_Label", "label", kDialog, 4, 0, 1, "NURBS:", ""},
        {"ZelVane_NURBS_Check", "checkbutton", kDialog, 4, 1, 1, messageText("zelvanePluginSettingsNURBSLabel"),
         messageText("zelvanePluginSettingsNURBSHelp")},
        {"Zelvane_Axis_Label", "label", kDialog, 5, 0, 1, messageText("zelvanePluginSettingsAxisLabel"), ""},
        {"Zelvane_Axis_Radiogroup", "radiogroup", kDialog, 5, 1, 1, "", messageText("zelvanePluginSettingsAxisHelp")},
        {"Zelvane_Update_Label", "label", kDialog, 6, 0, 1, messageText("zelvanePluginSettingsSelectionLabel"), ""},
        {"Zelvane_Update_Radiogroup", "radiogroup", kDialog, 6, 1, 1, "",
         messageText("zelvanePluginSettingsSelectionHelp")},
        {"Zelvane_Mechanism_Prompt_Label", "label", kDialog, 7, 0, 1,
         messageText("zelvanePluginPromptForMechanismLabel"), ""},
        {"ZelVane_Mechanism_Prompt_Check", "checkbutton", kDialog, 7, 1, 1,
         messageText("zelvanePluginPromptForMechanismCheck"),
         messageText("zelvanePluginPromptForMechanismHelp") + messageText("zelvanePluginPromptForMechanismHelp2")},
        {"Zelvane_OK_Separator", "separator", kDialog, 8, 0, 1, "", ""},
        {"Zelvane_OK_Layout", "layout", kDialog, 9, 0, 2, "", ""},
        {"Zelvane_Update", "pushbutton", "Zelvane_OK_Layout", 0, 0, 1, messageText("zelvanePluginUpdate"),
         messageText("zelvanePluginSettingsUpdateHelp")},
        {"Zelvane_Export", "pushbutton", "Zelvane_OK_Layout", 0, 1, 1, messageText("zelvanePluginRender"),
         messageText("zelvanePluginSettingsExportHelp")},
        {"Zelvane_OK", "pushbutton", "Zelvane_OK_Layout", 0, 2, 1, messageText("zelvanePluginOK"),
         messageText("zelvanePluginSettingsOkHelp")},
        {"Zelvane_Cancel", "pushbutton", "Zelvane_OK_Layout", 0, 3, 1, messageText("zelvanePluginCancel"),
         messageText("zelvanePluginSettingsCancelHelp")},
    };
    dialogtest::expectComponents(dialog, expected);
    // The checks use sums: every component is one cell high, has all four attachments and both
    // resize flags set, and has offsets that add up to -4.
    for (const dialogtest::ExpectedComponent& e : expected) {
        SCOPED_TRACE(e.name);
        const sim::DialogComponent& c = *dialog.component(e.name);
        EXPECT_EQ(c.grid.vertCells, 1);
        EXPECT_EQ(c.grid.attachLeft + c.grid.attachRight + c.grid.attachTop + c.grid.attachBottom, 4);
        EXPECT_EQ(c.grid.horzResize + c.grid.vertResize, 2);
        EXPECT_EQ(c.grid.topOffset + c.grid.bottomOffset + c.grid.leftOffset + c.grid.rightOffset, -4);
        // Labels are also unattached on the left, as is the button layout below on both sides.
        if (c.kind == "label") {
            EXPECT_EQ(c.attribute("unattach_left"), "1");
        }
    }
    EXPECT_EQ(dialog.component("Zelvane_OK_Layout")->attribute("unattach_left"), "1");
    EXPECT_EQ(dialog.component("Zelvane_OK_Layout")->attribute("unattach_right"), "1");

    // The defaults: quality 0.2 shows as 0.20 and the slider at 2000.
    const sim::DialogComponent& spin = *dialog.component("stepbox");
    EXPECT_EQ(spin.attribute("inputtype"), "3");
    EXPECT_EQ(spin.attribute("digits"), "2");
    EXPECT_EQ(number(spin, "double"), 0.2);
    EXPECT_EQ(number(spin, "increment"), 0.05);
    EXPECT_EQ(number(spin, "fastincrement"), 0.1);
    EXPECT_EQ(number(spin, "min"), 0.0);
    EXPECT_EQ(number(spin, "max"), 1.0);
    const sim::DialogComponent& slider = *dialog.component("Zelvane_Tess_Level_Slider");
    EXPECT_EQ(slider.attribute("length"), "25");
    EXPECT_EQ(slider.attribute("min"), "0");
    EXPECT_EQ(slider.attribute("max"), "10000");
    EXPECT_EQ(slider.attribute("integer"), "2000");
    EXPECT_EQ(slider.attribute("orientation"), "0");
    // Tracking is on, so every position of a drag reaches the plug-in, as the drag case further
    // down relies on.
    EXPECT_TRUE(slider.tracking);
    for (const char* check :
         {"ZelVane_Separate_Materials_Check", "ZelVane_Use_Assembly_Materials_Check", "ZelVane_NURBS_Check"}) {
        EXPECT_TRUE(dialog.component(check)->checked) << check;
    }
    EXPECT_FALSE(dialog.component("ZelVane_Mechanism_Prompt_Check")->checked);
    const sim::DialogComponent& axis = *dialog.component("Zelvane_Axis_Radiogroup");
    // The index in this list is the upAxis value: yaxis is 1, zaxis 2, nxaxis 3 and nzaxis 5, so
    // the default 1 selects yaxis.
    EXPECT_EQ(axis.names, (std::vector<std::string>{"xaxis", "yaxis", "zaxis", "nxaxis", "nyaxis", "nzaxis"}));
    EXPECT_EQ(axis.labels, (std::vector<std::string>{"x", "y", "z", "-x", "-y", "-z"}));
    EXPECT_EQ(axis.attribute("orientation"), "0");
    EXPECT_EQ(axis.selected, std::vector<std::string>{"yaxis"});
    const sim::DialogComponent& selection = *dialog.component("Zelvane_Update_Radiogroup");
    // automatic is selectionMode 0 and manual is 1.
    EXPECT_EQ(selection.names, (std::vector<std::string>{"automatic", "manual"}));
    EXPECT_EQ(selection.labels, (std::vector<std::string>{messageText("zelvanePluginSettingsAutomatic"),
                                                          messageText("zelvanePluginSettingsManual")}));
    EXPECT_EQ(selection.selected, std::vector<std::string>{"automatic"});

    // Call orders: the spin box's and the slider's set-up, states after texts,
    // selections last, the four actions once every component exists.
    EXPECT_EQ(callsOn(dialog, "stepbox"),
              (std::vector<std::string>{
                  "ProUIDialogSpinboxAdd", "ProUISpinboxInputtypeSet", "ProUISpinboxDigitsSet", "ProUISpinboxDoubleSet",
                  "ProUISpinboxDoubleincrementSet", "ProUISpinboxFastdoubleincrementSet", "ProUISpinboxMindoubleSet",
                  "ProUISpinboxMaxdoubleSet", "ProUISpinboxUpdateActionSet", "ProUISpinboxHelptextSet"}));
    EXPECT_EQ(callsOn(dialog, "Zelvane_Tess_Level_Slider"),
              (std::vector<std::string>{"ProUIDialogSliderAdd", "ProUISliderLengthSet", "ProUISliderMinintegerSet",
                                        "ProUISliderMaxintegerSet", "ProUISliderIntegerSet",
                                        "ProUISliderOrientationSet", "ProUISliderUpdateActionSet",
                                        "ProUISliderEnableTracking", "ProUISliderHelptextSet"}));
    EXPECT_EQ(callsOn(dialog, "ZelVane_NURBS_Check"),
              (std::vector<std::string>{"ProUIDialogCheckbuttonAdd", "ProUICheckbuttonTextSet",
                                        "ProUICheckbuttonHelptextSet", "ProUICheckbuttonSet"}));
    EXPECT_EQ(
        callsOn(dialog, "ZelVane_Use_Assembly_Materials_Check"),
        (std::vector<std::string>{"ProUIDialogCheckbuttonAdd", "ProUICheckbuttonTextSet", "ProUICheckbuttonSet"}));
    EXPECT_EQ(callsOn(dialog, "Zelvane_Axis_Radiogroup"),
              (std::vector<std::string>{"ProUIDialogRadiogroupAdd", "ProUIRadiogroupNamesSet",
                                        "ProUIRadiogroupLabelsSet", "ProUIRadiogroupOrientationSet",
                                        "ProUIRadiogroupHelptextSet", "ProUIRadiogroupSelectednamesSet"}));
    // The first button action is set only after the last Add call, so no button can act before
    // every component exists.
    const int firstAction = dialogtest::firstCall(dialog, "ProUIPushbuttonActivateActionSet");
    EXPECT_GT(firstAction, dialogtest::lastCallEndingIn(dialog, "Add"));
    // Collects, in call order, the components whose activate action is set.
    std::vector<std::string> actionsOn;
    for (const sim::DialogCall& call : dialog.calls) {
        if (call.function == "ProUIPushbuttonActivateActionSet") {
            actionsOn.push_back(call.component);
        }
    }
    EXPECT_EQ(actionsOn,
              (std::vector<std::string>{"Zelvane_Update", "Zelvane_Export", "Zelvane_OK", "Zelvane_Cancel"}));

    // The dialog is built without a resource file, one component at a time through the calls
    // checked above.
    EXPECT_EQ(dialog.resourceFile, "");
    EXPECT_FALSE(dialog.resizable);
    // Shown once: the queued Cancel ends that single run, and the dialog is destroyed afterwards.
    EXPECT_EQ(dialog.activations, 1);
    EXPECT_EQ(dialog.exitStatus, -3);
    EXPECT_TRUE(dialog.destroyed);
}

TEST(SettingsDialogConversions, SliderPositionAndQuality)
{
    struct Case {
        double quality;
        int position;
    } cases[] = {
        {0.2, 2000},
        {0.57, 5699},  // 0.57 x 10000.0 is just below 5700 in double precision
        {0.0, 0},
        {1.0, 10000},
        {0.99999, 9999},
        // A hand-edited settings file: the nearer end of the slider, never an overflowing conversion.
        {-0.5, 0},
        {5.0, 10000},
        {1e300, 10000},
        {-1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // A position is quality times 10000, truncated and clamped to 0..10000, with NaN giving 0: for
    // example 0.57 gives 5699, 0.99999 gives 9999, and 5.0 or 1e300 give 10000.
    for (const Case& c : cases) {
        EXPECT_EQ(sliderPositionFor(c.quality), c.position) << c.quality;
    }
    // The reverse returns a float: 5700 / 10000 gives 0.57f, which widens to the double
    // 0.5699999928474426.
    EXPECT_EQ(qualityForSliderPosition(5700), 0.57f);
    EXPECT_EQ(static_cast<double>(qualityForSliderPosition(5700)), 0.5699999928474426);
    EXPECT_EQ(qualityForSliderPosition(0), 0.0f);
    EXPECT_EQ(qualityForSliderPosition(10000), 1.0f);
}

TEST_F(SettingsDialogTest, SpinBoxAndSliderFollowEachOther)
{
    struct Case {
        const char* what;
        std::function<void(sim::DialogSteps&)> user;
        double spin;  // the spin box afterwards
        int slider;   // the slider afterwards
        // The quality text expected in the saved file, in the writer's six-decimal form.
        const char* savedQuality;
    };
    // The dialog checked is the one the user just worked, so spin and slider hold their last
    // values. A typed 0.57 keeps the spin box at 0.57 while the slider truncates to 5699. A slider
    // position sets the quality as a float, so the spin box then shows 0.57f widened. Arrow steps
    // of 0.05 and 0.1 from 0.2 reach 0.35, which puts the slider at 3500, and fast_up from 0.95
    // stops at the maximum 1.0.
    const Case cases[] = {
        {"spin box typed", [](sim::DialogSteps& s) { s.set("stepbox", 0.57); }, 0.57, 5699, "0.570000"},
        {"slider moved", [](sim::DialogSteps& s) { s.drag("Zelvane_Tess_Level_Slider", {5700}); },
         static_cast<double>(0.57f), 5700, "0.570000"},
        {"slider dragged: every position passes",
         [](sim::DialogSteps& s) {
             s.drag("Zelvane_Tess_Level_Slider", {100, 2500, 7300});
         },
         static_cast<double>(0.73f), 7300, "0.730000"},
        {"spin box arrows", [](sim::DialogSteps& s) { s.step("stepbox", "up").step("stepbox", "fast_up"); },
         0.2 + 0.05 + 0.1, 3500, "0.350000"},
        {"spin box stops at its maximum",
         [](sim::DialogSteps& s) { s.set("stepbox", 0.95).step("stepbox", "fast_up"); }, 1.0, 10000, "1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends the previous host and removes the file, so the quality starts at the
        // default 0.2.
        host.reset();
        std::filesystem::remove(settingsFileName());
        start();
        sim::DialogSteps user = steps();
        c.user(user);
        user.press("Zelvane_OK");
        const sim::Dialog& dialog = open();
        EXPECT_EQ(number(*dialog.component("stepbox"), "double"), c.spin);
        EXPECT_EQ(dialog.component("Zelvane_Tess_Level_Slider")->attribute("integer"), std::to_string(c.slider));
        // Matching up to the '<' of the closing tag keeps 0.570000 from matching a longer number.
        EXPECT_NE(readFile(settingsFileName()).find(std::string("<tessellationQuality>") + c.savedQuality + "<"),
                  std::string::npos);
    }
}

TEST_F(SettingsDialogTest, OkReadsEveryControlAndSavesTheSettings)
{
    // The dialog has no control for fraPath, so the path saved by OK must be the one read from
    // this file and kept in memory.
    start("<s><tessellationQuality>0.4</tessellationQuality><upAxis>2</upAxis><fraPath>C:\\a\\b.fra</fraPath></s>");
    steps()
        .check("ZelVane_NURBS_Check", false)
        .check("ZelVane_Separate_Materials_Check", false)
        .check("ZelVane_Mechanism_Prompt_Check", true)
        .select("Zelvane_Axis_Radiogroup", "nzaxis")
        .select("Zelvane_Update_Radiogroup", "manual")
        .press("Zelvane_OK");
    const sim::Dialog& dialog = open();
    // The dialog opened on the file's values.
    EXPECT_EQ(valuesOf(dialog, "ProUIRadiogroupSelectednamesSet", "Zelvane_Axis_Radiogroup"),
              std::vector<std::string>{"zaxis"});
    // The spin box receives the double read from "0.4", printed with 17 significant digits.
    EXPECT_EQ(valuesOf(dialog, "ProUISpinboxDoubleSet", "stepbox"), std::vector<std::string>{"0.40000000000000002"});
    EXPECT_EQ(dialog.exitStatus, 0);

    // Only the controls the user touched differ from the file: useAssemblyMaterials keeps its
    // default true, nzaxis saves as 5 and manual as 1.
    const PluginSettings s = saved();
    EXPECT_DOUBLE_EQ(s.tessellationQuality, 0.4);
    EXPECT_EQ(s.upAxis, 5);
    EXPECT_EQ(s.selectionMode, 1);
    EXPECT_FALSE(s.includeNURBS);
    EXPECT_FALSE(s.separateMaterials);
    EXPECT_TRUE(s.useAssemblyMaterials);
    EXPECT_TRUE(s.promptForMechanism);
    EXPECT_EQ(s.fraPath, L"C:\\a\\b.fra");
    // setSelectionMode showed manual mode on the two commands.
    EXPECT_EQ(host->command("ZV8_Manual_Selection")->icon(), "zv_update_checked.png");
    EXPECT_EQ(host->command("ZV8_Automatic_Selection")->icon(), "zv_update_unchecked.png");
}

TEST_F(SettingsDialogTest, OkWithoutAChangeStillSavesAndSetsTheIconsAgain)
{
    start();
    // Nothing is changed, yet OK still writes the file, and each selection command's icon ends up
    // set twice with the same image.
    steps().press("Zelvane_OK");
    open();
    const PluginSettings s = saved();
    EXPECT_DOUBLE_EQ(s.tessellationQuality, 0.2);
    EXPECT_EQ(s.upAxis, 1);
    EXPECT_EQ(s.selectionMode, 0);
    EXPECT_EQ(host->command("ZV8_Manual_Selection")->iconHistory,
              (std::vector<std::string>{"zv_update_unchecked.png", "zv_update_unchecked.png"}));
    EXPECT_EQ(host->command("ZV8_Automatic_Selection")->iconHistory,
              (std::vector<std::string>{"zv_update_checked.png", "zv_update_checked.png"}));
}

TEST_F(SettingsDialogTest, AnUpAxisOutsideTheSixSelectsNoneAndStaysUnlessPicked)
{
    struct Case {
        const char* fileAxis;
        const char* pick;  // null: the user leaves the group alone
        int savedAxis;
    };
    // An axis outside 0..5, such as 9 or -1, selects no radio button and is saved back unchanged
    // unless the user picks one; picking xaxis saves 0. Axis 3 is in range and selects nxaxis.
    const Case cases[] = {{"9", nullptr, 9}, {"-1", nullptr, -1}, {"9", "xaxis", 0}, {"3", nullptr, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileAxis) + (c.pick ? std::string(" then ") + c.pick : ""));
        host.reset();
        start(std::string("<s><upAxis>") + c.fileAxis + "</upAxis></s>");
        sim::DialogSteps user = steps();
        if (c.pick) {
            user.select("Zelvane_Axis_Radiogroup", c.pick);
        }
        user.press("Zelvane_OK");
        const sim::Dialog& dialog = open();
        const bool inRange = std::string(c.fileAxis) == "3";
        EXPECT_EQ(valuesOf(dialog, "ProUIRadiogroupSelectednamesSet", "Zelvane_Axis_Radiogroup"),
                  inRange ? std::vector<std::string>{"nxaxis"} : std::vector<std::string>{})
            << "a selection is set only for an axis the group has";
        EXPECT_EQ(saved().upAxis, c.savedAxis);
    }
}

TEST_F(SettingsDialogTest, CancelAndClosingSaveNothing)
{
    // Both ways out, the Cancel button and closing the window, are checked after the same changes
    // to three controls.
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "cancelled");
        host.reset();
        std::filesystem::remove(settingsFileName());
        start();
        sim::DialogSteps user = steps();
        user.set("stepbox", 0.9).check("ZelVane_NURBS_Check", false).select("Zelvane_Axis_Radiogroup", "zaxis");
        if (close) {
            user.close();
        } else {
            user.press("Zelvane_Cancel");
        }
        const sim::Dialog& dialog = open();
        EXPECT_EQ(dialog.closedByUser, close);
        EXPECT_TRUE(dialog.destroyed);
        // No file existed before the dialog and none exists after it, so nothing was saved.
        EXPECT_FALSE(requesttest::exists(settingsFileName()));
    }
}

TEST_F(SettingsDialogTest, WithoutACurrentModelNoDialogOpens)
{
    // The part is not current, so the command returns 0 without showing any dialog.
    start(std::string(), false);
    EXPECT_EQ(host->runCommand(kSettingsCommand), 0);
    EXPECT_TRUE(host->dialogs().empty());
}

// Render and Update from the dialog with no Zelvane installed: the settings
// are saved first, then the request runs (Render says "Failed"); the button
// named "Zelvane_Export" starts Render, never Export.
TEST_F(SettingsDialogTest, RenderAndUpdateButtonsSaveThenRunTheirRequest)
{
    // Points the registry lookup at a file that does not exist, so each request finds nothing
    // installed to send to.
    livetest::ScopedEnv registry("ZELVANE_REGISTRY", folder / "no-registry.xml");
    struct Case {
        const char* button;
        const char* printed;
    };
    // Render prints "Failed" to stdout, while Update prints nothing.
    const Case cases[] = {{"Zelvane_Export", "Failed"}, {"Zelvane_Update", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        host.reset();
        std::filesystem::remove(settingsFileName());
        start();
        // zaxis saves as upAxis 2; pressing the button both saves the settings and starts its
        // request.
        steps().select("Zelvane_Axis_Radiogroup", "zaxis").press(c.button);
        ::testing::internal::CaptureStdout();
        const sim::Dialog& dialog = open();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(dialog.exitStatus, 0);
        EXPECT_TRUE(dialog.destroyed);
        // The save still happened, even though the request had nowhere to send.
        EXPECT_EQ(saved().upAxis, 2);
        EXPECT_TRUE(host->fileDialogs().empty()) << "no save dialog: nothing is exported";
        // Only the settings dialog was shown; the failing request opened no other dialog.
        EXPECT_EQ(host->dialogs().size(), 1u);
    }
}

// In this process, so the plug-in's own values can be read: the quality in
// single precision, Cancel back to the quality the dialog opened with, and
// the dialog filled from the settings file rather than from memory.
class SettingsDialogInProcessTest : public ::testing::Test {
protected:
    // Loads the part into the simulated session first; the host itself starts in startWith, after
    // any settings file is written, because the plug-in reads the file when it is built.
    void SetUp() override { host.state.session.parseFixture(requesttest::PartFixture().xml()); }
    void startWith(const std::string& settingsXml)
    {
        if (!settingsXml.empty()) {
            writeFile(settingsFileName(), settingsXml);
        }
        // Starting the in-process host must create the shared plug-in, which plugin() then
        // dereferences.
        ASSERT_EQ(host.start(), 0);
        ASSERT_NE(ThePlugin, nullptr);
    }
    void TearDown() override
    {
        // Every test must end with no simulator errors and no host allocations still live.
        EXPECT_TRUE(host.state.errors.empty()) << joined(host.state.errors);
        EXPECT_EQ(host.state.allocations.live(), 0u);
    }
    CreoPlugin& plugin() { return *ThePlugin; }
    sim::DialogSteps steps() { return host.state.script.dialog(kDialog); }

    requesttest::WorkFolder folder;
    InProcessHost host;
};

TEST_F(SettingsDialogInProcessTest, StepsSetTheQualityInSinglePrecision)
{
    startWith("");
    // Closing the window saves nothing to the file but keeps the quality in memory: a typed 0.57
    // is stored as the float 0.57f, widened, so it is not equal to the double 0.57.
    steps().set("stepbox", 0.57).close();
    showSettingsDialog(plugin());
    EXPECT_EQ(plugin().pluginSettings.tessellationQuality, static_cast<double>(0.57f));
    EXPECT_NE(plugin().pluginSettings.tessellationQuality, 0.57);

    // A slider position is converted by qualityForSliderPosition, so 5700 gives
    // 0.5699999928474426.
    steps().drag("Zelvane_Tess_Level_Slider", {5700}).close();
    showSettingsDialog(plugin());
    EXPECT_EQ(plugin().pluginSettings.tessellationQuality, 0.5699999928474426);
}

TEST_F(SettingsDialogInProcessTest, CancelGivesBackTheQualityTheDialogOpenedWith)
{
    // The spin box, the slider and the arrows all change the quality in memory; Cancel puts back
    // 0.35, the value the dialog opened with, and the file keeps the exact text written here.
    startWith("<s><tessellationQuality>0.35</tessellationQuality></s>");
    steps()
        .set("stepbox", 0.6)
        .drag("Zelvane_Tess_Level_Slider", {1000, 2000, 3000})
        .step("stepbox", "up")
        .press("Zelvane_Cancel");
    showSettingsDialog(plugin());
    EXPECT_EQ(plugin().pluginSettings.tessellationQuality, 0.35);
    EXPECT_EQ(readFile(settingsFileName()), "<s><tessellationQuality>0.35</tessellationQuality></s>");
}

TEST_F(SettingsDialogInProcessTest, OpensOnWhatTheSettingsFileHolds)
{
    startWith("<s><upAxis>2</upAxis><promptForMechanism>true</promptForMechanism></s>");
    // Memory now differs from the file, and the dialog must show the file's values, zaxis for
    // upAxis 2 and a checked prompt, rather than 4 and false.
    plugin().setUpAxis(4);
    plugin().setPromptForMechanism(false);
    steps().close();
    showSettingsDialog(plugin());
    // liveDialog no longer finds a destroyed dialog, so the dialog that was shown is taken from
    // the list of all dialogs.
    const sim::Dialog* dialog = host.state.liveDialog(kDialog);
    ASSERT_EQ(dialog, nullptr) << "destroyed";
    ASSERT_FALSE(host.state.dialogs.empty());
    const sim::Dialog& shown = *host.state.dialogs.back();
    EXPECT_EQ(shown.component("Zelvane_Axis_Radiogroup")->selected, std::vector<std::string>{"zaxis"});
    EXPECT_TRUE(shown.component("ZelVane_Mechanism_Prompt_Check")->checked);

    // Without a current model the file is read all the same, and no dialog opens.
    host.state.session.setCurrent(nullptr);
    plugin().setUpAxis(4);
    showSettingsDialog(plugin());
    EXPECT_EQ(plugin().pluginSettings.upAxis, 2);
    EXPECT_EQ(host.state.dialogs.size(), 1u);
}

// Render and Update from the dialog against the stand-in Zelvane: what the
// user picked in the dialog is what the request sends.
class SettingsDialogStandinTest : public standintest::StandinTest {};

TEST_F(SettingsDialogStandinTest, RenderAndUpdateSendWithTheDialogsSettings)
{
    requesttest::WorkFolder folder;
    // Each request started from the dialog saves one scene; the first argument of expectedOptions
    // below is the axis picked in the dialog, 2 for zaxis and 3 for nxaxis.
    auto host = requesttest::startHost(requesttest::PartFixture().xml());
    host->script().dialog(kDialog).select("Zelvane_Axis_Radiogroup", "zaxis").press("Zelvane_Export");
    EXPECT_EQ(host->runCommand(kSettingsCommand), 0);
    host->script().dialog(kDialog).select("Zelvane_Axis_Radiogroup", "nxaxis").press("Zelvane_Update");
    EXPECT_EQ(host->runCommand(kSettingsCommand), 0);

    const std::vector<std::string> scenes = savedScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(requesttest::importOptions(scenereader::parseFile(scenes[0])),
              requesttest::expectedOptions(2, "1000", true, true, true));
    EXPECT_EQ(requesttest::importOptions(scenereader::parseFile(scenes[1])),
              requesttest::expectedOptions(3, "1000", false, false, false));
    // Terminating before the checks lets the plug-in give everything back, so errors and live
    // allocations can be checked at the end.
    host->terminate();
    EXPECT_TRUE(host->errors().empty()) << joined(host->errors());
    EXPECT_EQ(host->liveAllocations(), 0u);
}

// A request started from the dialog that fails with an exception stays in
// the plug-in: the host's frame of the button sees none.
TEST_F(SettingsDialogInProcessTest, AFailingRequestFromTheDialogRaisesNothingIntoTheHost)
{
    // Every ProModeCurrentGet call throws, so each request fails inside the plug-in.
    SIM_HOST_FUNCTION(host.state.table, ProModeCurrentGet,
                      [](ProAppId, int*) -> ProError { throw std::runtime_error("the host failed"); });
    startWith("");
    livetest::ScopedEnv registry("ZELVANE_REGISTRY", folder / "no-registry.xml");
    for (const char* button : {"Zelvane_Export", "Zelvane_Update"}) {
        SCOPED_TRACE(button);
        steps().select("Zelvane_Axis_Radiogroup", "zaxis").press(button);
        ::testing::internal::CaptureStderr();
        // The exception is reported on stderr and does not escape showSettingsDialog; the dialog
        // is still destroyed and isUpdating is false again.
        showSettingsDialog(plugin());
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("the host failed"), std::string::npos);
        EXPECT_TRUE(host.state.dialogs.back()->destroyed);
        EXPECT_EQ(plugin().pluginSettings.upAxis, 2);  // saved before the request ran
        EXPECT_FALSE(plugin().isUpdating());
    }
}
