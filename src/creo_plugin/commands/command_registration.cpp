/*
 * Registers the plug-in's six host commands. Each name comes from a pattern holding the command
 * version, and each command is added with the fixed priority and the always-available check. Each
 * is then designated with label, help and description keys from the message file. The two
 * selection commands come first, and their icons are then shown for the current selection mode.
 * The four request commands get their icons as they are added, and their designations after all
 * four exist. Host results are discarded, so a refused step leaves the other commands in place.
 */
#include "commands/commands.h"

#include "core/creo_plugin.h"
#include "core/message_file.h"
#include "host/pro_toolkit.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kCommandVersion = 8;
constexpr int kCommandPriority = 2;

// The pattern's %d takes kCommandVersion, so "ZV%d_Plugin_Export" becomes "ZV8_Plugin_Export".
// snprintf cuts a longer name to 63 characters plus the terminator.
std::string commandName(const char* pattern)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, kCommandVersion);
    return name;
}

void addCommand(const std::string& name, ProCmdAction action, ProCmdId& id)
{
    // Registration goes on with the other commands whatever the host answers.
    (void)ProCmdActionAdd(name.c_str(), action, kCommandPriority, commandAlwaysAvailable, PRO_B_TRUE, PRO_B_FALSE, &id);
}

void designate(ProCmdId id, const char* label, const char* help, const char* description)
{
    // A command without its labels still runs.
    (void)ProCmdDesignate(id, label, help, description, ZV_MESSAGE_FILE);
}

}  // namespace

ProCmdAccessState commandAlwaysAvailable(ProCmdAccessMode) { return PRO_CMD_ACCESS_AVAILABLE; }

void registerCommands(CreoPlugin& plugin)
{
    // The host writes the new command's id into the plug-in's field, and the designation and icon
    // calls that follow use that field.
    addCommand(commandName("ZV%d_Manual_Selection"), onManualSelectionCommand, plugin.manualSelectionCommandId);
    designate(plugin.manualSelectionCommandId, "zelvanePluginSettingsManual", "zelvanePluginSettingsManualHelp",
              "zelvanePluginSettingsManualHelp");
    addCommand(commandName("ZV%d_Automatic_Selection"), onAutomaticSelectionCommand,
               plugin.automaticSelectionCommandId);
    designate(plugin.automaticSelectionCommandId, "zelvanePluginSettingsAutomatic",
              "zelvanePluginSettingsAutomaticHelp", "zelvanePluginSettingsAutomaticHelp");
    // Runs only after both selection commands are added, because it sets icons on both of their
    // ids.
    plugin.showSelectionModeIcons();

    const std::string settingsName = commandName("ZV%d_Plugin_Settings");
    const std::string renderName = commandName("ZV%d_Plugin_Render");
    const std::string exportName = commandName("ZV%d_Plugin_Export");
    const std::string updateName = commandName("ZV%d_Plugin_Update");

    // A missing icon changes nothing else.
    addCommand(settingsName, onSettingsCommand, plugin.settingsCommandId);
    (void)ProCmdIconSet(plugin.settingsCommandId, "zv_settings.png");
    addCommand(renderName, onRenderCommand, plugin.renderCommandId);
    (void)ProCmdIconSet(plugin.renderCommandId, "zv_render.png");
    addCommand(exportName, onExportCommand, plugin.exportCommandId);
    (void)ProCmdIconSet(plugin.exportCommandId, "zv_export.png");
    addCommand(updateName, onUpdateCommand, plugin.updateCommandId);
    (void)ProCmdIconSet(plugin.updateCommandId, "zv_update.png");

    // The last argument here is plain text rather than a message key, unlike the selection
    // commands, which pass their help key again.
    designate(plugin.settingsCommandId, "zelvanePluginSettings", "zelvanePluginSettingsHelp",
              "Zelvane Plugin Settings");
    designate(plugin.renderCommandId, "zelvanePluginRender", "zelvanePluginRenderHelp", "Zelvane Plugin Render");
    designate(plugin.exportCommandId, "zelvanePluginExport", "zelvanePluginExportHelp", "Zelvane Plugin Export");
    designate(plugin.updateCommandId, "zelvanePluginUpdate", "zelvanePluginUpdateHelp", "Zelvane Plugin Update");
}
