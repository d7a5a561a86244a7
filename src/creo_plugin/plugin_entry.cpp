#include "host/plugin_entry.h"

#include "commands/commands.h"
#include "core/creo_plugin.h"

#include <new>

int initializePlugin(int, char*[], char*, char*, wchar_t*)
{
    // The host kit hands this result to the host; nothing may escape as an
    // exception, and a plug-in that could not be created simply has no commands.
    try {
        registerCommands(currentPlugin());
    } catch (...) {
    }
    return 0;
}

void terminatePlugin()
{
    delete ThePlugin;
    ThePlugin = nullptr;
}
