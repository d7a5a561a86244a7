/*
 * Checks platform::startProcess and platform::processRunning on both branches: a started program
 * must run with no arguments, in the caller's environment and working folder, and end by itself,
 * while a path that cannot run must fail and leave the pid out-parameter untouched. On Windows a
 * probe program writes what it saw into a marker file, and on POSIX a shell script written by the
 * test does the same and also lists its open descriptors. Each test sets environment values just
 * before the start and removes them right after, so the child sees them only by inheriting them at
 * start. The child runs on its own, so results are polled with eventually.
 */
#include "platform/process.h"

#include "eventually.h"
#include "platform/clock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "native_path.h"
#include "platform/environment.h"
#include "platform/files.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// The probe program (tests/support/process_probe.cpp) reports how it was
// started into the file ZV_PROBE_MARKER names.
const std::string kProbe = nativePath(ZV_PROCESS_PROBE);

TEST(ProcessTest, ProgramRunsWithoutArgumentsInTheCallersEnvironment)
{
    TempDir dir;
    const std::string marker = platform::joinPath(dir.path(), "marker");
    // The probe is started without arguments, so the marker path can reach it only through the
    // environment.
    ASSERT_TRUE(platform::setEnvironmentValue("ZV_PROBE_MARKER", marker));
    // A value beyond the ANSI code page reaches the program unchanged.
    ASSERT_TRUE(platform::setEnvironmentValue("ZV_PROCESS_TEST", "inherited \xE4\xB8\xAD"));
    int64_t pid = 0;
    const bool started = platform::startProcess(kProbe, &pid);
    // Removed before the ASSERT below so that a failed start cannot leave these variables set for
    // later tests; the child already holds its copy.
    platform::unsetEnvironmentValue("ZV_PROCESS_TEST");
    platform::unsetEnvironmentValue("ZV_PROBE_MARKER");
    ASSERT_TRUE(started);
    EXPECT_GT(pid, 0);
    // The child writes the marker on its own schedule, so wait until it can be read.
    ASSERT_TRUE(eventually([&] { return platform::isReadableFile(marker); }));
    std::ifstream in(std::filesystem::u8path(marker));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "args=0");
    std::getline(in, line);
    EXPECT_EQ(line, "env=inherited \xE4\xB8\xAD");
    std::getline(in, line);
    // The third line is the child's working folder, which must be the test's own.
    EXPECT_EQ(line, std::filesystem::current_path().u8string());
    // The probe ends after writing, so processRunning must turn false for its pid.
    EXPECT_TRUE(eventually([&] { return !platform::processRunning(pid); }));
}

TEST(ProcessTest, WhatCannotRunIsNotStarted)
{
    TempDir dir;
    const std::string plain = platform::joinPath(dir.path(), "plain.exe");
    std::ofstream(std::filesystem::u8path(plain)) << "not a program";
    // A sentinel: every failing start below must leave it at -5.
    int64_t pid = -5;
    // An empty path, a missing file, a file that is not a program, and a directory.
    for (const std::string& path : {std::string(), platform::joinPath(dir.path(), "missing.exe"), plain, dir.path()}) {
        EXPECT_FALSE(platform::startProcess(path, &pid)) << path;
        EXPECT_EQ(pid, -5);
    }
}

TEST(ProcessTest, RunningProcesses)
{
    EXPECT_TRUE(platform::processRunning(GetCurrentProcessId()));
    // Zero and negative ids never name a running process.
    EXPECT_FALSE(platform::processRunning(0));
    EXPECT_FALSE(platform::processRunning(-1));
}

#else

// A process that has ended and been reaped leaves no trace in /proc; a
// zombie would stay there.
bool processGone(int64_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

void writeScript(const std::string& path, const std::string& body)
{
    // The shebang lets the system run the file through /bin/sh, and mode 0755 makes it executable.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

TEST(ProcessTest, StartedProcessRunsAndIsReaped)
{
    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess("/bin/true", &pid));
    EXPECT_GT(pid, 0);
    // processGone fails for a zombie, so this passes only if the started child is also reaped.
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

TEST(ProcessTest, ScriptRunsWithoutArgumentsInTheCallersEnvironment)
{
    TempDir dir;
    const std::string marker = dir.path() + "/marker";
    // The script writes to "$0.tmp" and then renames it to the marker, so the marker appears only
    // when complete and the exists poll below never reads half a file.
    const std::string script = dir.path() + "/script";
    // Reports its argument count, an environment variable, its folder and the
    // file descriptors it holds.
    writeScript(script, "{ echo \"args=$#\"; echo \"env=$ZV_PROCESS_TEST\"; pwd;"
                        "  ls /proc/$$/fd; } > \"$0.tmp\"\n"
                        "mv \"$0.tmp\" \"" +
                            marker + "\"\n");
    setenv("ZV_PROCESS_TEST", "inherited", 1);
    // A descriptor opened without close-on-exec must still not be inherited.
    const int leaky = open(script.c_str(), O_RDONLY);
    // Three or higher puts it past stdin, stdout and stderr, so seeing its number in the child's
    // list means it was inherited.
    ASSERT_GE(leaky, 3);
    int64_t pid = 0;
    const bool started = platform::startProcess(script, &pid);
    // Closed only after the start, so the descriptor was open while the child was created.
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
    // The remaining lines are the entries of the child's /proc/<pid>/fd.
    while (std::getline(in, line))
        EXPECT_NE(line, std::to_string(leaky)) << "descriptor inherited";
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

TEST(ProcessTest, WhatCannotRunIsNotStarted)
{
    TempDir dir;
    const std::string plain = dir.path() + "/plain";
    std::ofstream(plain) << "#!/bin/sh\nexit 0\n";
    // A valid script with mode 0644, so it fails only for lack of execute permission.
    chmod(plain.c_str(), 0644);
    int64_t pid = -5;
    for (const std::string& path : {std::string(), dir.path() + "/missing", plain, dir.path()}) {
        EXPECT_FALSE(platform::startProcess(path, &pid)) << path;
        EXPECT_EQ(pid, -5);
    }
}

TEST(ProcessTest, RunningProcesses)
{
    EXPECT_TRUE(platform::processRunning(getpid()));
    EXPECT_FALSE(platform::processRunning(0));
    EXPECT_FALSE(platform::processRunning(-1));
    int64_t pid = 0;
    ASSERT_TRUE(platform::startProcess("/bin/true", &pid));
    // /bin/true exits at once; processRunning must then report false for it.
    EXPECT_TRUE(eventually([&] { return !platform::processRunning(pid); }));
}

#endif

}  // namespace
