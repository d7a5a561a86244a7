// The host kit: the exported entries the host calls, and one trampoline per
// toolkit function. A trampoline looks its host function "Name_v" up on its
// first call and keeps the answer, so the host is asked once per function and
// start-up; a function the host lacks makes every call return the missing
// code without doing anything.
#include "host/host_kit.h"

#include <exception>
#include <string>

#include "platform/files.h"
#include "platform/text.h"
#include "host/plugin_entry.h"
#include "host/pro_host_abi.h"
#include "host/pro_toolkit.h"

namespace {

#define HOST_KIT_FUNCTION_INDEX(name, folder, availability, params, args) name,
enum class FunctionIndex { PRO_TOOLKIT_FUNCTIONS(HOST_KIT_FUNCTION_INDEX) Count };
constexpr int FunctionCount = static_cast<int>(FunctionIndex::Count);
#undef HOST_KIT_FUNCTION_INDEX

struct HostSlot {
    bool resolved;
    ProHostFunction function;
};

// What every trampoline reads: plain data, initialised before any code
// runs, so a call reaches its host function without a guard or a call.
struct KitState {
    bool started = false;
    bool pluginInitialized = false;
    ProAppId appId = nullptr;
    ProHostLookup lookup = nullptr;
    void* lookupContext = nullptr;
    HostSlot slots[FunctionCount] = {};
};

KitState theKit;

inline KitState& kit() { return theKit; }

struct KitFolders {
    std::wstring textFolder;
    std::wstring resourceFolder;
};

KitFolders& folders()
{
    static KitFolders state;
    return state;
}

void forgetHost()
{
    KitState& state = kit();
    state.started = false;
    state.pluginInitialized = false;
    state.appId = nullptr;
    state.lookup = nullptr;
    state.lookupContext = nullptr;
    folders().textFolder.clear();
    folders().resourceFolder.clear();
    for (HostSlot& slot : state.slots)
        slot = HostSlot{false, nullptr};
}

// The host function behind a trampoline, looked up once per start-up. Before
// start-up (or after shut-down) there is no host and nothing is cached.
inline ProHostFunction hostFunction(FunctionIndex index, const char* hostName)
{
    KitState& state = kit();
    if (!state.started)
        return nullptr;
    HostSlot& slot = state.slots[static_cast<int>(index)];
    if (!slot.resolved) {
        slot.function = state.lookup(state.lookupContext, hostName);
        slot.resolved = true;
    }
    return slot.function;
}

const wchar_t* textFolderArgument() { return folders().textFolder.c_str(); }
const wchar_t* resourceFolderArgument() { return folders().resourceFolder.c_str(); }

// Folders: <application>/text for the message file and the icons, and
// <application>/text/resource for icons and dialog resources when it exists.
int chooseFolders(const char* applicationFolder)
{
    if (applicationFolder == nullptr || applicationFolder[0] == '\0')
        return PRO_KIT_NO_TEXT_FOLDER;
    std::string text = platform::joinPath(applicationFolder, "text");
    if (!platform::isDirectory(text))
        return PRO_KIT_NO_TEXT_FOLDER;
    std::string resource = platform::joinPath(text, "resource");
    if (!platform::isDirectory(resource))
        resource = text;
    folders().textFolder = platform::utf8ToWide(text);
    folders().resourceFolder = platform::utf8ToWide(resource);
    return 0;
}

}  // namespace

namespace hostkit {

bool isStarted() { return kit().started; }
const std::wstring& textFolder() { return folders().textFolder; }
const std::wstring& resourceFolder() { return folders().resourceFolder; }
ProAppId applicationId() { return kit().appId; }

}  // namespace hostkit

// ---------------------------------------------------------------------------
// Trampolines
// ---------------------------------------------------------------------------
#define HOST_KIT_FOLDER_ARGUMENT_NONE
#define HOST_KIT_FOLDER_ARGUMENT_TEXT , textFolderArgument()
#define HOST_KIT_FOLDER_ARGUMENT_RESOURCE , resourceFolderArgument()
#define HOST_KIT_MISSING_BASE PRO_TK_GENERAL_ERROR
#define HOST_KIT_MISSING_NEWER PRO_TK_NOT_AVAILABLE
#define HOST_KIT_EXPAND(...) __VA_ARGS__

#define HOST_KIT_TRAMPOLINE(name, folder, availability, params, args)                                                  \
    extern "C" ProError name params                                                                                    \
    {                                                                                                                  \
        auto host = reinterpret_cast<name##_v_fn>(hostFunction(FunctionIndex::name, #name "_v"));                      \
        if (host == nullptr)                                                                                           \
            return HOST_KIT_MISSING_##availability;                                                                    \
        return host(kit().appId, HOST_KIT_EXPAND args HOST_KIT_FOLDER_ARGUMENT_##folder);                              \
    }

PRO_TOOLKIT_FUNCTIONS(HOST_KIT_TRAMPOLINE)

#undef HOST_KIT_TRAMPOLINE

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------
extern "C" int user_initialize_plus(const ProHostStartup* startup)
{
    forgetHost();
    if (startup == nullptr || startup->lookup == nullptr || startup->appId == nullptr)
        return PRO_KIT_BAD_STARTUP;
    if (startup->interfaceVersion < PRO_HOST_INTERFACE_VERSION_MIN ||
        startup->interfaceVersion > PRO_HOST_INTERFACE_VERSION_MAX)
        return PRO_KIT_BAD_HOST_VERSION;
    try {
        int folders = chooseFolders(startup->applicationFolder);
        if (folders != 0) {
            forgetHost();
            return folders;
        }
        KitState& state = kit();
        state.appId = startup->appId;
        state.lookup = startup->lookup;
        state.lookupContext = startup->lookupContext;
        state.started = true;
        state.pluginInitialized = true;
        return initializePlugin(startup->argc, startup->argv, startup->displayVersion, startup->buildCode,
                                startup->errorBuffer);
    } catch (...) {
        // Nothing may unwind into the host. The plug-in half-started: let it
        // clean up, then forget the host.
        try {
            if (kit().pluginInitialized)
                terminatePlugin();
        } catch (...) {
        }
        forgetHost();
        return PRO_KIT_PLUGIN_FAILED;
    }
}

extern "C" void user_terminate_plus(void)
{
    if (kit().pluginInitialized) {
        try {
            terminatePlugin();
        } catch (...) {
        }
    }
    forgetHost();
}
