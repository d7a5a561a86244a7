// The animation dialog "Zelvane_Animation": asks for a mechanism frame file
// before a request when the mechanism prompt is on.
#pragma once

#include "host/pro_types.h"

class CreoPlugin;

// Builds, runs and destroys the dialog. True when it ended accepted (by
// Export, or closed without an action); false when cancelled and when no
// model is current (nothing is shown then). The request ends on false.
bool promptForMechanismAnimation(CreoPlugin& plugin);

// The dialog's actions; none lets an exception reach the host.
// Browse: the host's open dialog from fraPath's folder and name; a chosen
// file goes into the panel (fraPath itself is not changed). It takes the
// plug-in from ThePlugin, creating it when absent.
void onAnimationBrowse(char* dialog, char* component, ProAppData data);
// Export: the panel's path becomes fraPath, the frame file is read when it
// opens, the settings are saved and the dialog ends accepted. data is the plug-in.
void onAnimationExport(char* dialog, char* component, ProAppData data);
// Cancel: the dialog ends cancelled; nothing is stored or saved.
void cancelAnimationDialog(char* dialog, char* component, ProAppData data);
