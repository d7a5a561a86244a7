// The settings dialog: shows and edits the plug-in's settings and can start
// a Render or an Update.
#pragma once

class CreoPlugin;

void showSettingsDialog(CreoPlugin& plugin);
