// The user's settings, kept between sessions in the settings file.
#pragma once

#include <cstdint>
#include <string>

struct PluginSettings {
    double tessellationQuality = 0.2;  // 0..1 as the settings dialog offers it
    int32_t upAxis = 1;                // 0 x, 1 y, 2 z, 3 -x, 4 -y, 5 -z
    int32_t selectionMode = 0;         // 0 automatic, 1 manual selection for Update
    bool promptForMechanism = false;
    std::wstring exportPath;
    std::wstring fraPath;
    bool includeNURBS = true;
    bool separateMaterials = true;
    bool useAssemblyMaterials = true;
};
