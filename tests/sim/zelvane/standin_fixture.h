// A private stand-in Zelvane installation for one test: registry file, run
// folder, scenes folder and environment; every stand-in that announces itself
// in the run folder is stopped when the test ends.
#pragma once

#include "instance_announcement.h"
#include "live_library_loader.h"
#include "live_link_test_support.h"
#include "native_path.h"
#include "platform/process.h"
#include "platform/stop_request.h"
#include "standin_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef ZV_STANDIN_EXECUTABLE
#error "ZV_STANDIN_EXECUTABLE must name the stand-in executable"
#endif
#ifndef ZV_STANDIN_LIBRARY
#error "ZV_STANDIN_LIBRARY must name the stand-in live library"
#endif

namespace standintest {

// Polls until the condition holds; false after the (generous) timeout.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline bool stopProcess(int64_t pid)
{
    if (!zelvane_sim::processRunning(pid))
        return true;
    platform::requestStop(pid);
    if (waitFor([pid] { return !zelvane_sim::processRunning(pid); }, 10000))
        return true;
    platform::killProcess(pid);
    return waitFor([pid] { return !zelvane_sim::processRunning(pid); }, 10000);
}

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unloadLiveLibrary();
        livetest::closeLog();
        runDir = tmp.makeFolder("run");
        scenesDir = tmp.makeFolder("scenes");
        resources = tmp.makeFolder("resources");
        env.emplace_back(new livetest::ScopedEnv(zelvane_sim::kRunDirVariable, runDir));
        env.emplace_back(new livetest::ScopedEnv(zelvane_sim::kScenesVariable, scenesDir));
        // The safety net: a stand-in this test fails to stop ends by itself.
        env.emplace_back(new livetest::ScopedEnv(zelvane_sim::kIdleVariable, "20"));
        useRegistry(installation());
    }

    void TearDown() override
    {
        unloadLiveLibrary();
        livetest::closeLog();
        for (const zelvane_sim::InstanceInfo& info : zelvane_sim::runningInstances(runDir))
            EXPECT_TRUE(stopProcess(info.processId));
        for (int64_t pid : started)
            EXPECT_TRUE(stopProcess(pid));
        registry.reset();
        while (!env.empty())
            env.pop_back();  // newest first, so each restores what it found
    }

    livetest::Installation installation() const
    {
        livetest::Installation install;
        install.version = 9;
        install.binFolder = std::filesystem::u8path(nativePath(ZV_STANDIN_LIBRARY)).parent_path().u8string();
        install.binName = nativePath(ZV_STANDIN_EXECUTABLE);
        install.resourceFolder = resources;
        return install;
    }

    void useRegistry(const livetest::Installation& install)
    {
        registry.reset();
        registry.reset(new livetest::ScopedRegistry(tmp / "registry.xml", install));
    }

    void setEnv(const char* name, const std::string& value) { env.emplace_back(new livetest::ScopedEnv(name, value)); }

    std::vector<zelvane_sim::InstanceInfo> instances() const { return zelvane_sim::runningInstances(runDir); }

    // Files in the scenes folder, by name.
    std::vector<std::string> savedScenes() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(scenesDir))
            files.push_back(entry.path().u8string());
        std::sort(files.begin(), files.end());
        return files;
    }

    livetest::TempFolder tmp;
    std::string runDir;
    std::string scenesDir;
    std::string resources;
    std::vector<int64_t> started;  // processes a test started itself

private:
    std::vector<std::unique_ptr<livetest::ScopedEnv>> env;
    std::unique_ptr<livetest::ScopedRegistry> registry;
};

}  // namespace standintest
