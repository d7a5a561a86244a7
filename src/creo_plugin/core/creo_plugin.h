// The plug-in's single object: settings, scratch buffers, command ids, the
// tables that live from one request to the next, and the per-request values
// the export layers read. Reached through ThePlugin.
#pragma once

#include "core/mesh_buffers.h"
#include "core/path_tables.h"
#include "core/plugin_settings.h"
#include "host/pro_types.h"
#include "core/nurbs_patch.h"
#include "core/trim_buffers.h"

#include <cstdint>

class tnxScene_api;
namespace tnx {
class tnxSceneapi_oo;
}

class CreoPlugin {
public:
    // Sets the defaults, then loads the settings file over them. Registers no
    // commands (initializePlugin does that once per load).
    CreoPlugin();
    CreoPlugin(const CreoPlugin&) = delete;
    CreoPlugin& operator=(const CreoPlugin&) = delete;

    int selectionCount() const { return selectedCount; }
    tnx::tnxSceneapi_oo* sceneClient() const { return requestClient; }
    // The running request's client while it has a scene to write into; null
    // between requests and for a client without a scene interface. Every
    // export layer starts from it and writes nothing when it is null.
    tnx::tnxSceneapi_oo* writingClient() const;
    // The scene interface of writingClient(); null whenever that is.
    tnxScene_api* sceneWriter() const;
    ProSelection* selection() const { return selectedItems; }
    PluginSettings settings() const { return pluginSettings; }
    bool isUpdating() const { return updating; }
    bool isManualSelection() const { return pluginSettings.selectionMode == 1; }

    void restoreTessellationQuality();
    void setFraPath(const wchar_t* path);  // null or empty empties it
    void setIncludeNURBS(bool value);
    // Sets the mode and shows it on the two selection commands' icons; saves nothing.
    void setSelectionMode(bool manual);
    // The "zv_update_checked.png" / "zv_update_unchecked.png" pair on the two
    // selection commands for the current selection mode.
    void showSelectionModeIcons() const;
    void setPromptForMechanism(bool value);
    void setSeparateMaterials(bool value);
    // Remembers the current quality as the previous one first.
    void setTessellationQuality(float value);
    void setUpAxis(int value);
    void setUseAssemblyMaterials(bool value);

    // The animation record of one node (a sub-assembly group or a model
    // group), written inside the node's group right before its transform when
    // animationMap holds frames for keyPath; placementPath is the node's
    // one-level path in its parent, name the node's name.
    void writeAnimation(const ComponentPath& keyPath, const ComponentPath& placementPath, const char* name);

    MeshBuffers meshBuffers;
    TrimBuffers trimBuffers;
    NurbsPatch nurbsPatch;  // the patch being written; its storage kept across surfaces
    ProCmdId renderCommandId = 0;
    ProCmdId exportCommandId = 0;
    ProCmdId settingsCommandId = 0;
    ProCmdId updateCommandId = 0;
    ProCmdId manualSelectionCommandId = 0;
    ProCmdId automaticSelectionCommandId = 0;
    VerstampCache verstampCache;
    tnx::tnxSceneapi_oo* requestClient = nullptr;  // the running request's client; null between requests
    double previousQuality = 0.2;
    AnimationMap animationMap;
    int32_t frameCount = 0;
    bool updating = false;
    bool requestFailed = false;  // a callback of the running request met an error; cleared when a request starts
    ProSelection* selectedItems = nullptr;  // the host's array; never freed here
    int32_t selectedCount = 0;
    int32_t frameRate = 25;
    float unitFactor = 1.0f;
    PluginSettings pluginSettings;
};

// The one plug-in object; null before initializePlugin and after terminatePlugin.
extern CreoPlugin* ThePlugin;

// ThePlugin, created first when it is null (for entries the host calls
// outside initializePlugin's lifetime).
CreoPlugin& currentPlugin();

// The plug-in's live settings from and to the settings file in the working
// directory. Failures are silent: the values stay in memory.
void loadSettings(CreoPlugin& plugin);
void saveSettings(CreoPlugin& plugin);
