// The simulated host with the probe plug-in loaded: a plug-in made of the
// host kit alone, whose state and toolkit functions the tests can reach.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "creo_host.h"
#include "native_path.h"
#include "platform/library.h"
#include "probe_plugin/probe_plugin.h"
#include "host/pro_toolkit.h"

// The source tree: its text/ folder is the plug-in's text folder.
inline std::string sourceRoot() { return nativePath(ZV_SOURCE_ROOT); }

struct ProbeHost {
    explicit ProbeHost(const std::string& applicationFolder = sourceRoot())
        : host(nativePath(ZV_PROBE_PLUGIN), applicationFolder)
    {
        auto stateFn = reinterpret_cast<ProbeStateFn>(platform::librarySymbol(host.pluginHandle(), "probe_state"));
        functionFn = reinterpret_cast<ProbeFunctionFn>(platform::librarySymbol(host.pluginHandle(), "probe_function"));
        if (stateFn == nullptr || functionFn == nullptr)
            throw std::runtime_error("not the probe plug-in");
        state = stateFn();
        *state = ProbeState{};  // the library may have stayed loaded from an earlier test
    }

    // The kit's trampoline of that name, typed like the toolkit function:
    //   auto current = probe.function<decltype(&ProMdlCurrentGet)>("ProMdlCurrentGet");
    template <typename F>
    F function(const char* name) const
    {
        void* address = functionFn(name);
        if (address == nullptr)
            throw std::runtime_error(std::string("no toolkit function ") + name);
        return reinterpret_cast<F>(address);
    }

    sim::CreoHost host;
    ProbeState* state = nullptr;
    ProbeFunctionFn functionFn = nullptr;
};

#define PROBE_FUNCTION(probe, name) (probe).function<decltype(&name)>(#name)
