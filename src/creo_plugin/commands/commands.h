// The six commands the plug-in adds to the host and their actions.
#pragma once

#include "host/pro_types.h"

class CreoPlugin;

// Adds, designates and gives icons to the six commands; host results are
// not examined (a refused command is simply absent).
void registerCommands(CreoPlugin& plugin);

// Every command is always available.
ProCmdAccessState commandAlwaysAvailable(ProCmdAccessMode mode);

// Command actions: fetch the plug-in (creating it when absent), run to the
// end and return 0; nothing escapes as an exception.
int onManualSelectionCommand(ProCmdId command, ProAppData data);
int onAutomaticSelectionCommand(ProCmdId command, ProAppData data);
int onSettingsCommand(ProCmdId command, ProAppData data);
int onRenderCommand(ProCmdId command, ProAppData data);
int onExportCommand(ProCmdId command, ProAppData data);
int onUpdateCommand(ProCmdId command, ProAppData data);
