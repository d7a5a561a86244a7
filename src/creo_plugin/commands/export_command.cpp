/*
 * Runs the Export command: ask for a ".zvs" file, remember the chosen path, write the scene,
 * report the outcome and save the settings.
 */
#include "commands/commands.h"

#include "core/creo_plugin.h"
#include "commands/export_dialogs.h"
#include "host/host_entry_guard.h"
#include "requests/requests.h"

#include <cstdio>
#include <exception>

namespace {

void runExportCommand()
{
    CreoPlugin& plugin = currentPlugin();
    std::wstring chosenPath;
    if (!askForSceneFile(plugin.settings().exportPath, chosenPath)) {
        return;  // cancelled: no request, no dialog, nothing saved
    }
    // Stored before exporting, so the settings saved at the end keep the path even when writing
    // fails.
    plugin.pluginSettings.exportPath = chosenPath;

    // Stays false when exportToFile throws, so the notice then shows the failure text.
    bool written = false;
    try {
        written = exportToFile(plugin);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zelvane plug-in: Export failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Zelvane plug-in: Export failed\n");
    }
    showExportFinishedDialog(written);
    saveSettings(plugin);
}

}  // namespace

int onExportCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Export", runExportCommand);
    return 0;
}
