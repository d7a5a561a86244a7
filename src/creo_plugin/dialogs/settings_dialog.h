// The settings dialog "Zelvane_Settings": shows and edits the plug-in's
// settings and can start a Render or an Update.
#pragma once

#include "host/pro_types.h"

class CreoPlugin;

// Reloads the settings file, then (when a model is current) builds the
// dialog from the settings, runs it modally and destroys it.
void showSettingsDialog(CreoPlugin& plugin);

// The dialog's actions; data is the plug-in object. None lets an exception
// reach the host.
void onTessSpinboxChanged(char* dialog, char* component, ProAppData data);    // "stepbox" changed
void onTessSliderChanged(char* dialog, char* component, ProAppData data);     // the slider moved
void applySettingsDialog(char* dialog, char* component, ProAppData data);     // OK
void cancelSettingsDialog(char* dialog, char* component, ProAppData data);    // Cancel
void onSettingsRenderButton(char* dialog, char* component, ProAppData data);  // "Zelvane_Export"
void onSettingsUpdateButton(char* dialog, char* component, ProAppData data);  // "Zelvane_Update"

// The slider shows the quality in ten-thousandths, truncated toward zero. A
// quality outside 0..1 (a hand-edited settings file) shows at the nearer end
// of the slider, and NaN at 0, rather than overflowing the conversion.
int sliderPositionFor(double quality);

// The quality a slider position stands for: position / 10000 in single precision.
float qualityForSliderPosition(int position);
