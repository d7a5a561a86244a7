// The six commands through the simulated host, which loads the built plug-in.
#include "creo_host.h"
#include "dialog_test_support.h"
#include "plugin_test_folder.h"
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::joined;

const char* const kManual = "ZV8_Manual_Selection";
const char* const kAutomatic = "ZV8_Automatic_Selection";
const char* const kSettings = "ZV8_Plugin_Settings";
const char* const kRender = "ZV8_Plugin_Render";
const char* const kExport = "ZV8_Plugin_Export";
const char* const kUpdate = "ZV8_Plugin_Update";

const char* const kPartFixture = R"(<creo_session current="bracket">
  <model name="bracket" type="part" length_unit="mm" verstamp="1">
    <current_view matrix="1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1"/>
  </model>
</creo_session>)";

// Fixture that gives each test a fresh host running the built plug-in. Tests that run several
// cases call start() once per case. TearDown then checks only the host that is live at the end.
class CommandsTest : public ::testing::Test {
protected:
    // Starts the plug-in in a host; the settings file, when given, is in place first.
    sim::CreoHost& start(const std::string& settingsXml = std::string())
    {
        // An empty string writes no settings file, so the plug-in starts with whatever file is
        // already in the folder, or none.
        if (!settingsXml.empty()) {
            writeFile(settingsFileName(), settingsXml);
        }
        // Assigning a new host replaces any earlier one, so loops that start a host per case reset
        // the old one first.
        host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
        // The call log has to keep its order for commandCalls() to check the sequence of ProCmd
        // calls made during registration.
        host->keepCallOrder(true);
        host->loadModelText(kPartFixture);
        // EXPECT rather than ASSERT, because this helper returns a reference and a fatal assertion
        // cannot return from it.
        EXPECT_EQ(host->initialize(), 0);
        return *host;
    }

    // Runs only when a test started a host. terminate() comes before the checks so that errors and
    // leaks from shutdown are counted too.
    void TearDown() override
    {
        if (host) {
            host->terminate();
            EXPECT_TRUE(host->errors().empty()) << joined(host->errors());
            EXPECT_EQ(host->liveAllocations(), 0u);
        }
    }

    // Keeps only the logged calls whose name starts with "ProCmd" (rfind at position 0 is a prefix
    // test), in the order they were made.
    std::vector<std::string> commandCalls() const
    {
        std::vector<std::string> calls;
        for (const auto& call : host->calls()) {
            if (call.rfind("ProCmd", 0) == 0)
                calls.push_back(call);
        }
        return calls;
    }

    // exportPath is preset to a marker value, so a test can tell a path read from the file apart
    // from one left untouched. The read itself must succeed.
    static PluginSettings savedSettings()
    {
        PluginSettings settings;
        settings.exportPath = L"<unset>";
        EXPECT_TRUE(readSettingsFile(settingsFileName(), settings));
        return settings;
    }

    // Members are destroyed in reverse order, so the host goes before the folder it uses.
    PluginTestFolder folder;  // declared first: outlives the host
    std::unique_ptr<sim::CreoHost> host;
};

}  // namespace

// Every registered command must have priority 2 and an access callback. Each must allow non-active
// but not accessory windows, be designated, and have its icon and message file found.
TEST_F(CommandsTest, RegistersSixCommandsInOrderWithTheirProperties)
{
    start();
    std::vector<std::string> names;
    for (const auto& command : host->commands()) {
        names.push_back(command->name);
        EXPECT_EQ(command->priority, 2) << command->name;
        ASSERT_NE(command->access, nullptr);
        // The callback is tried with two different arguments, 0 and 7, and must report the command
        // available for both.
        EXPECT_EQ(command->access(0), PRO_CMD_ACCESS_AVAILABLE);
        EXPECT_EQ(command->access(7), PRO_CMD_ACCESS_AVAILABLE);
        EXPECT_TRUE(command->allowNonActiveWindow) << command->name;
        EXPECT_FALSE(command->allowAccessoryWindow) << command->name;
        EXPECT_TRUE(command->designated) << command->name;
        EXPECT_TRUE(command->iconFound) << command->name;
        EXPECT_NE(command->messageFilePath.find("zelvane_plugin_msg.txt"), std::string::npos);
    }
    // The command names must come out in registration order: manual, automatic, settings, render,
    // export, update.
    EXPECT_EQ(names, (std::vector<std::string>{kManual, kAutomatic, kSettings, kRender, kExport, kUpdate}));

    // The selection commands are designated as they are added and get their
    // icons afterwards; the other four get their icons as they are added and
    // are designated afterwards.
    EXPECT_EQ(commandCalls(),
              (std::vector<std::string>{"ProCmdActionAdd", "ProCmdDesignate", "ProCmdActionAdd", "ProCmdDesignate",
                                        "ProCmdIconSet", "ProCmdIconSet", "ProCmdActionAdd", "ProCmdIconSet",
                                        "ProCmdActionAdd", "ProCmdIconSet", "ProCmdActionAdd", "ProCmdIconSet",
                                        "ProCmdActionAdd", "ProCmdIconSet", "ProCmdDesignate", "ProCmdDesignate",
                                        "ProCmdDesignate", "ProCmdDesignate"}));

    // One row per command. The two selection commands reuse their help key as the description key,
    // while the other four use a literal title.
    struct Expected {
        const char* name;
        const char* icon;
        const char* label;
        const char* help;
        const char* description;
    };
    const Expected expected[] = {
        {kManual, "zv_update_unchecked.png", "zelvanePluginSettingsManual", "zelvanePluginSettingsManualHelp",
         "zelvanePluginSettingsManualHelp"},
        {kAutomatic, "zv_update_checked.png", "zelvanePluginSettingsAutomatic", "zelvanePluginSettingsAutomaticHelp",
         "zelvanePluginSettingsAutomaticHelp"},
        {kSettings, "zv_settings.png", "zelvanePluginSettings", "zelvanePluginSettingsHelp", "Zelvane Plugin Settings"},
        {kRender, "zv_render.png", "zelvanePluginRender", "zelvanePluginRenderHelp", "Zelvane Plugin Render"},
        {kExport, "zv_export.png", "zelvanePluginExport", "zelvanePluginExportHelp", "Zelvane Plugin Export"},
        {kUpdate, "zv_update.png", "zelvanePluginUpdate", "zelvanePluginUpdateHelp", "Zelvane Plugin Update"},
    };
    // Right after registration, each command's icon history must hold exactly one icon.
    for (const Expected& e : expected) {
        const sim::Command* command = host->command(e.name);
        ASSERT_NE(command, nullptr) << e.name;
        EXPECT_EQ(command->iconHistory, std::vector<std::string>{e.icon}) << e.name;
        EXPECT_EQ(command->labelKey, e.label);
        EXPECT_EQ(command->helpKey, e.help);
        EXPECT_EQ(command->descriptionKey, e.description);
        // A resolved text that still equals its key means the key was not found in the message
        // file.
        EXPECT_NE(command->labelText, command->labelKey) << "label key missing from the message file: " << e.label;
        EXPECT_NE(command->descriptionText, command->descriptionKey)
            << "description key missing from the message file: " << e.description;
    }
}

TEST_F(CommandsTest, RegistrationShowsManualModeFromTheSettingsFile)
{
    // With manual mode in the file, the manual command gets the checked icon and the automatic one
    // gets the unchecked icon at registration.
    start("<zelvane8_plugin_settings><selectionMode>manual</selectionMode></zelvane8_plugin_settings>");
    EXPECT_EQ(host->command(kManual)->icon(), "zv_update_checked.png");
    EXPECT_EQ(host->command(kAutomatic)->icon(), "zv_update_unchecked.png");
}

// Running a selection command saves the mode and swaps the icons of both selection commands.
TEST_F(CommandsTest, SelectionCommandsSwapIconsAndSaveTheMode)
{
    start();
    EXPECT_EQ(host->runCommand(kManual), 0);
    EXPECT_EQ(savedSettings().selectionMode, 1);
    EXPECT_EQ(host->command(kManual)->iconHistory,
              (std::vector<std::string>{"zv_update_unchecked.png", "zv_update_checked.png", "checked.png"}));
    EXPECT_EQ(host->command(kAutomatic)->iconHistory,
              (std::vector<std::string>{"zv_update_checked.png", "zv_update_unchecked.png", "unchecked.png"}));

    EXPECT_EQ(host->runCommand(kAutomatic), 0);
    EXPECT_NE(readFile(settingsFileName()).find("<selectionMode>automatic</selectionMode>"), std::string::npos);
    EXPECT_EQ(host->command(kAutomatic)->icon(), "checked.png");
    EXPECT_EQ(host->command(kManual)->icon(), "unchecked.png");
    // Each run adds two icons to both commands, so the history grows 1 + 2 + 2 = 5 after the two
    // runs.
    EXPECT_EQ(host->command(kAutomatic)->iconHistory.size(), 5u);
}

// The save dialog opens in the folder of the last exported path, with its file name as the
// default. A name too long for the field leaves the default empty but keeps the folder.
TEST_F(CommandsTest, ExportOffersTheSaveDialogAtTheLastSceneFile)
{
    struct Case {
        const char* what;
        const char* exportPathXml;  // the text of the settings file's exportPath
        std::string startFolder;
        std::string defaultName;
    };
    const Case cases[] = {
        {"windows path", "C:\\scenes\\car.zvs", "C:\\scenes", "car.zvs"},
        {"no path yet", "", "", ""},
        {"name too long for its field", "C:\\scenes\\nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "C:\\scenes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's host before this case's settings file is written and a new
        // host started.
        host.reset();
        start(std::string("<r><exportPath>") + c.exportPathXml + "</exportPath></r>");
        // Cancelling makes Export stop once the dialog closes, so only the dialog's arguments are
        // under test.
        host->script().cancelSaveDialog();
        EXPECT_EQ(host->runCommand(kExport), 0);
        ASSERT_EQ(host->fileDialogs().size(), 1u);
        // Checks the dialog's mode, title, filter, start folder and default name.
        dialogtest::expectFileDialog(host->fileDialogs()[0], "save", "Save as zvs", "*.zvs", c.startFolder,
                                     c.defaultName);
    }
}

// Cancelling and failing the save dialog must both end Export with 0, one dialog, no finished
// message and no settings written.
TEST_F(CommandsTest, CancelledOrFailedSaveDialogEndsTheCommand)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "cancelled");
        host.reset();
        std::filesystem::remove(settingsFileName());
        start();
        if (fail) {
            host->script().failSaveDialog();
        } else {
            host->script().cancelSaveDialog();
        }
        EXPECT_EQ(host->runCommand(kExport), 0);
        EXPECT_EQ(host->fileDialogs().size(), 1u);
        EXPECT_EQ(host->lastDialog("ExportFinished"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(settingsFileName()));  // nothing saved
    }
}

// Choosing a file saves its path to the settings and shows a finished dialog. That dialog has a
// label above an OK button.
TEST_F(CommandsTest, ChosenSceneFileIsSavedAndTheFinishedDialogShown)
{
    start();
    // The folder must exist before the request writes the scene file into it.
    std::filesystem::create_directories(folder.path() / "scenes");  // the Export request writes the file there
    const std::string chosen = (folder.path() / "scenes" / "bracket.zvs").string();
    host->script().answerSaveDialog(chosen);
    host->script().dialog("ExportFinished").press("ExportOk");
    EXPECT_EQ(host->runCommand(kExport), 0);

    // Widening char by char matches the saved wide string only while the path is plain ASCII.
    EXPECT_EQ(savedSettings().exportPath, std::wstring(chosen.begin(), chosen.end()));

    const sim::Dialog* dialog = host->lastDialog("ExportFinished");
    ASSERT_NE(dialog, nullptr);
    // An empty resource file means the dialog is built from components in code.
    EXPECT_EQ(dialog->resourceFile, "");
    // Destroyed with exit status 0 through the scripted OK press, not by the user closing it.
    EXPECT_TRUE(dialog->destroyed);
    EXPECT_EQ(dialog->exitStatus, 0);
    EXPECT_FALSE(dialog->closedByUser);
    EXPECT_EQ(dialog->componentNames(), (std::vector<std::string>{"ExportFinishedLabel", "ExportOk"}));
    const sim::DialogComponent* label = dialog->component("ExportFinishedLabel");
    const sim::DialogComponent* button = dialog->component("ExportOk");
    EXPECT_EQ(label->kind, "label");
    EXPECT_EQ(button->kind, "pushbutton");
    EXPECT_EQ(label->attribute("text"), "The export to Zelvane has finished.");
    EXPECT_FALSE(button->attribute("text").empty());
    // The button text must be resolved from the message file rather than left as its key.
    EXPECT_NE(button->attribute("text"), "zelvanePluginOK");
    // Both components share one column and the same attachments, resize flags and offsets; only
    // their rows differ.
    for (const sim::DialogComponent* c : {label, button}) {
        EXPECT_EQ(c->grid.column, 0);
        EXPECT_EQ(c->grid.horzCells, 1);
        EXPECT_EQ(c->grid.vertCells, 1);
        EXPECT_EQ(c->grid.attachTop, 1);
        EXPECT_EQ(c->grid.attachBottom, 1);
        EXPECT_EQ(c->grid.attachLeft, 1);
        EXPECT_EQ(c->grid.attachRight, 1);
        EXPECT_EQ(c->grid.horzResize, 1);
        EXPECT_EQ(c->grid.vertResize, 1);
        EXPECT_EQ(c->grid.topOffset, -1);
        EXPECT_EQ(c->grid.bottomOffset, -1);
        EXPECT_EQ(c->grid.leftOffset, -1);
        EXPECT_EQ(c->grid.rightOffset, -1);
    }
    EXPECT_EQ(label->grid.row, 0);
    EXPECT_EQ(button->grid.row, 1);

    // The next Export starts where this one ended.
    host->script().cancelSaveDialog();
    // The second Export reads back the path saved above: its folder becomes the start folder and
    // its name the default.
    EXPECT_EQ(host->runCommand(kExport), 0);
    ASSERT_EQ(host->fileDialogs().size(), 2u);
    EXPECT_EQ(host->fileDialogs()[1].startFolder, (folder.path() / "scenes").string());
    EXPECT_EQ(host->fileDialogs()[1].defaultName, "bracket.zvs");
}

TEST_F(CommandsTest, EveryCommandReturnsZero)
{
    start();
    host->script().cancelSaveDialog();
    // Run in an order different from registration. The scripted cancel covers the save dialog
    // Export opens.
    for (const char* name : {kSettings, kRender, kUpdate, kExport, kManual, kAutomatic}) {
        EXPECT_EQ(host->runCommand(name), 0) << name;
    }
}
