// The simulated host's functions serving the plug-in code linked into this
// test program: starts the program's own host kit against a host state, so
// plug-in functions can be called directly with the host behind them.
#pragma once

#include "host_state.h"
#include "toolkit/pro_host_abi.h"

#include <gtest/gtest.h>

class InProcessHost {
public:
    InProcessHost()
    {
        sim::registerHostFunctions(state.table);
        sim::registerLiveHost(&state);
    }
    ~InProcessHost()
    {
        if (started) {
            user_terminate_plus();
        }
        sim::unregisterLiveHost(&state);
    }
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

    // user_initialize_plus of this program's kit; its result.
    int start()
    {
        static char programName[] = "creo_plugin_tests";
        static char* arguments[] = {programName, nullptr};
        static char version[] = "8.0.0.0";
        static char build[] = "test";
        static wchar_t errorBuffer[80];
        ProHostStartup startup{};
        startup.interfaceVersion = PRO_HOST_INTERFACE_VERSION_MAX;
        startup.appId = reinterpret_cast<ProAppId>(&state);
        startup.lookup = [](void* context, const char* name) {
            return static_cast<sim::HostState*>(context)->table.find(name ? name : "");
        };
        startup.lookupContext = &state;
        startup.applicationFolder = ZV_SOURCE_ROOT;
        startup.argc = 1;
        startup.argv = arguments;
        startup.displayVersion = version;
        startup.buildCode = build;
        startup.errorBuffer = errorBuffer;
        const int result = user_initialize_plus(&startup);
        started = result == 0;
        return result;
    }

    ProMdl currentModel() const { return sim::handleOf(state.session.current()); }

    sim::HostState state;
    bool started = false;
};
