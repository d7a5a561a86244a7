// PLACEHOLDER: the settings dialog is not built yet; the Settings command
// calls this, and it returns at once. The task that builds the dialog
// replaces this file.
#include "settings_dialog.h"

void showSettingsDialog(CreoPlugin&)
{
}
