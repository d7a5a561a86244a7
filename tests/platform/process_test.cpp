#include "platform/process.h"

#include "platform/clock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        platform::sleepMs(10);
    }
    return condition();
}

// A process that has ended and been reaped leaves no trace in /proc; a
// zombie would stay there.
bool processGone(int64_t pid) {
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

void writeScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

TEST(ProcessTest, StartedProcessRunsAndIsReaped) {
    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess("/bin/true", &pid));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

TEST(ProcessTest, ScriptRunsWithoutArgumentsInTheCallersEnvironment) {
    TempDir dir;
    const std::string marker = dir.path() + "/marker";
    const std::string script = dir.path() + "/script";
    // Reports its argument count, an environment variable, its folder and the
    // file descriptors it holds.
    writeScript(script,
                "{ echo \"args=$#\"; echo \"env=$ZV_PROCESS_TEST\"; pwd;"
                "  ls /proc/$$/fd; } > \"$0.tmp\"\n"
                "mv \"$0.tmp\" \"" + marker + "\"\n");
    setenv("ZV_PROCESS_TEST", "inherited", 1);
    // A descriptor opened without close-on-exec must still not be inherited.
    const int leaky = open(script.c_str(), O_RDONLY);
    ASSERT_GE(leaky, 3);
    int64_t pid = 0;
    const bool started = platform::startProcess(script, &pid);
    close(leaky);
    unsetenv("ZV_PROCESS_TEST");
    ASSERT_TRUE(started);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(marker); }));
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "args=0");
    std::getline(in, line);
    EXPECT_EQ(line, "env=inherited");
    std::getline(in, line);
    EXPECT_EQ(line, std::filesystem::current_path().string());
    while (std::getline(in, line))
        EXPECT_NE(line, std::to_string(leaky)) << "descriptor inherited";
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

TEST(ProcessTest, WhatCannotRunIsNotStarted) {
    TempDir dir;
    const std::string plain = dir.path() + "/plain";
    std::ofstream(plain) << "#!/bin/sh\nexit 0\n";
    chmod(plain.c_str(), 0644);
    int64_t pid = -5;
    for (const std::string& path : {std::string(), dir.path() + "/missing", plain, dir.path()}) {
        EXPECT_FALSE(platform::startProcess(path, &pid)) << path;
        EXPECT_EQ(pid, -5);
    }
}

}  // namespace
