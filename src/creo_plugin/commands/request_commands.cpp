/*
 * Settings, Render and Update actions: each runs its work on currentPlugin() inside guardHostEntry
 * under its own name, and always answers 0.
 */
#include "commands/commands.h"

#include "core/creo_plugin.h"
#include "host/host_entry_guard.h"
#include "requests/requests.h"
#include "dialogs/settings_dialog.h"

int onSettingsCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Settings", [] { showSettingsDialog(currentPlugin()); });
    return 0;
}

int onRenderCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Render", [] { renderViaLiveLink(currentPlugin()); });
    return 0;
}

int onUpdateCommand(ProCmdId, ProAppData)
{
    guardHostEntry("Update", [] { updateViaLiveLink(currentPlugin()); });
    return 0;
}
