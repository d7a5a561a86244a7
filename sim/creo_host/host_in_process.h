// The simulated host serving plug-in code linked into the same program (the
// plug-in tests and the benchmarks): starts that program's own host kit
// against a host state of its own, so plug-in functions can be called
// directly with the host behind them.
#pragma once

#include "host_state.h"
#include "host/pro_host_abi.h"

namespace sim {

class InProcessHost {
public:
    InProcessHost()
    {
        registerHostFunctions(state.table);
        registerLiveHost(&state);
    }
    ~InProcessHost()
    {
        if (started) {
            user_terminate_plus();
        }
        unregisterLiveHost(&state);
    }
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

    // user_initialize_plus of this program's kit, with the application folder
    // given (it must outlive the host); its result.
    int start(const char* applicationFolder)
    {
        static char programName[] = "creo_plugin_in_process";
        static char* arguments[] = {programName, nullptr};
        static char version[] = "8.0.0.0";
        static char build[] = "test";
        static wchar_t errorBuffer[80];
        ProHostStartup startup{};
        startup.interfaceVersion = PRO_HOST_INTERFACE_VERSION_MAX;
        startup.appId = reinterpret_cast<ProAppId>(&state);
        startup.lookup = [](void* context, const char* name) {
            return static_cast<HostState*>(context)->table.find(name ? name : "");
        };
        startup.lookupContext = &state;
        startup.applicationFolder = applicationFolder;
        startup.argc = 1;
        startup.argv = arguments;
        startup.displayVersion = version;
        startup.buildCode = build;
        startup.errorBuffer = errorBuffer;
        const int result = user_initialize_plus(&startup);
        started = result == 0;
        return result;
    }

    ProMdl currentModel() const { return handleOf(state.session.current()); }

    HostState state;
    bool started = false;
};

}  // namespace sim
