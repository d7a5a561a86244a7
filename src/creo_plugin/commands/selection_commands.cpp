#include "commands/commands.h"

#include "core/creo_plugin.h"
#include "host/host_entry_guard.h"
#include "host/pro_toolkit.h"

namespace {

// Sets the mode, shows it, saves it, and then marks the picked command with
// the plain check icons.
void switchSelectionMode(bool manual)
{
    CreoPlugin& plugin = currentPlugin();
    plugin.pluginSettings.selectionMode = manual ? 1 : 0;
    plugin.showSelectionModeIcons();
    saveSettings(plugin);
    // A missing icon changes nothing else.
    (void)ProCmdIconSet(plugin.manualSelectionCommandId, manual ? "checked.png" : "unchecked.png");
    (void)ProCmdIconSet(plugin.automaticSelectionCommandId, manual ? "unchecked.png" : "checked.png");
}

}  // namespace

int onManualSelectionCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Manual selection", [] { switchSelectionMode(true); });
    return 0;
}

int onAutomaticSelectionCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Automatic selection", [] { switchSelectionMode(false); });
    return 0;
}
