/*
 * Holds the single CreoPlugin object, which currentPlugin() creates on first use. Also holds the
 * plug-in's settings setters, the client accessors the export layers start from, and the
 * settings-file load and save.
 */
#include "core/creo_plugin.h"

#include "core/settings_file.h"
#include "host/pro_toolkit.h"

#include "tnxSceneapi_oo.h"

CreoPlugin* ThePlugin = nullptr;

CreoPlugin::CreoPlugin()
{
    // Containers start empty and the settings at their defaults (member
    // initialisers); the settings file then overrides what it holds.
    loadSettings(*this);
    // Starts equal to the loaded quality, so a restore before any setTessellationQuality leaves
    // the quality unchanged.
    previousQuality = pluginSettings.tessellationQuality;
}

tnx::tnxSceneapi_oo* CreoPlugin::writingClient() const
{
    // Both the client and its scene interface must exist; a client without a scene counts as none.
    return requestClient && requestClient->sceneInterface() ? requestClient : nullptr;
}

tnxScene_api* CreoPlugin::sceneWriter() const { return requestClient ? requestClient->sceneInterface() : nullptr; }

void CreoPlugin::restoreTessellationQuality() { pluginSettings.tessellationQuality = previousQuality; }

// A null path is stored as the empty string.
void CreoPlugin::setFraPath(const wchar_t* path) { pluginSettings.fraPath = path ? path : L""; }

void CreoPlugin::setIncludeNURBS(bool value) { pluginSettings.includeNURBS = value; }

void CreoPlugin::setSelectionMode(bool manual)
{
    // 1 is manual and 0 automatic, the encoding isManualSelection reads.
    pluginSettings.selectionMode = manual ? 1 : 0;
    showSelectionModeIcons();
}

void CreoPlugin::showSelectionModeIcons() const
{
    const bool manual = isManualSelection();
    // A missing icon changes nothing else.
    const char* const checked = "zv_update_checked.png";
    const char* const unchecked = "zv_update_unchecked.png";
    (void)ProCmdIconSet(manualSelectionCommandId, manual ? checked : unchecked);
    (void)ProCmdIconSet(automaticSelectionCommandId, manual ? unchecked : checked);
}

void CreoPlugin::setPromptForMechanism(bool value) { pluginSettings.promptForMechanism = value; }

void CreoPlugin::setSeparateMaterials(bool value) { pluginSettings.separateMaterials = value; }

void CreoPlugin::setTessellationQuality(float value)
{
    // Only one step of history is kept: from 0.2, setting 0.5 and then 0.8 makes a restore return
    // 0.5, not 0.2.
    previousQuality = pluginSettings.tessellationQuality;
    // The float widens exactly, so 0.1f is stored as the double nearest 0.1f, not as 0.1.
    pluginSettings.tessellationQuality = static_cast<double>(value);
}

void CreoPlugin::setUpAxis(int value) { pluginSettings.upAxis = value; }

void CreoPlugin::setUseAssemblyMaterials(bool value) { pluginSettings.useAssemblyMaterials = value; }

CreoPlugin& currentPlugin()
{
    if (!ThePlugin) {
        ThePlugin = new CreoPlugin();
    }
    return *ThePlugin;
}

void loadSettings(CreoPlugin& plugin) { readSettingsFile(settingsFileName(), plugin.pluginSettings); }

void saveSettings(CreoPlugin& plugin) { writeSettingsFile(settingsFileName(), plugin.pluginSettings); }
