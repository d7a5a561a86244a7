// What passes between the host and the plug-in's host kit at start-up: the
// host calls the exported entry user_initialize_plus with a start-up record
// that carries the application id, a lookup for its functions and its
// interface version; user_terminate_plus ends the application.
#pragma once

#include "host/pro_functions.h"
#include "host/pro_types.h"

// Interface versions of the host this kit works with.
enum : int { PRO_HOST_INTERFACE_VERSION_MIN = 1, PRO_HOST_INTERFACE_VERSION_MAX = 1 };

// Non-zero results of user_initialize_plus for a failed kit step; the
// plug-in's own initialisation is then not run.
enum : int {
    PRO_KIT_BAD_STARTUP = 101,       // no start-up record, no lookup or no application id
    PRO_KIT_BAD_HOST_VERSION = 102,  // interface version outside the range above
    PRO_KIT_NO_TEXT_FOLDER = 103,    // no application folder, or no text folder in it
    PRO_KIT_PLUGIN_FAILED = 104      // the plug-in's initialisation raised an exception
};

typedef void (*ProHostFunction)(void);

// Returns the host function of that name ("ProMdlCurrentGet_v"), or null
// when the host does not offer it. `context` is the record's lookupContext.
typedef ProHostFunction (*ProHostLookup)(void* context, const char* name);

struct ProHostStartup {
    int interfaceVersion;  // the host's interface version
    ProAppId appId;        // passed ahead of every host call
    ProHostLookup lookup;
    void* lookupContext;
    // The application's folder. Its "text" folder holds the message file and
    // the icons; "text/resource" holds dialog resources and icons when it
    // exists, otherwise the text folder serves as the resource folder too.
    const char* applicationFolder;  // UTF-8
    // Passed on to the plug-in's initialisation, which ignores them.
    int argc;
    char** argv;
    char* displayVersion;
    char* buildCode;
    wchar_t* errorBuffer;  // 80 wide characters
};

// Signatures of the host functions: ProError(ProAppId, arguments..., [folder]).
#define PRO_HOST_FOLDER_PARAM_NONE
#define PRO_HOST_FOLDER_PARAM_TEXT , const wchar_t* folder
#define PRO_HOST_FOLDER_PARAM_RESOURCE , const wchar_t* folder
#define PRO_HOST_EXPAND_PARAMS(...) __VA_ARGS__
#define PRO_HOST_DECLARE_SIGNATURE(name, folder, availability, params, args)                                           \
    typedef ProError (*name##_v_fn)(ProAppId appId, PRO_HOST_EXPAND_PARAMS params PRO_HOST_FOLDER_PARAM_##folder);

PRO_TOOLKIT_FUNCTIONS(PRO_HOST_DECLARE_SIGNATURE)

#undef PRO_HOST_DECLARE_SIGNATURE

// The plug-in library exports these two entries and nothing else.
#if defined(_WIN32)
#define PRO_KIT_EXPORT __declspec(dllexport)
#else
#define PRO_KIT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
PRO_KIT_EXPORT int user_initialize_plus(const ProHostStartup* startup);
PRO_KIT_EXPORT void user_terminate_plus(void);
}
typedef int (*ProUserInitializeFn)(const ProHostStartup* startup);
typedef void (*ProUserTerminateFn)(void);
