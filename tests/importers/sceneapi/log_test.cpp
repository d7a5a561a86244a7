// The log keeps process-wide state (its open file and its first time stamp)
// that nothing resets, so every case runs in a forked child process of its
// own and the parent checks what the child left in the log file. Windows has
// no fork: there the case runs in the test's process, between resets of that
// state (the file closed, the first time stamp forgotten).
#include "FILELog.h"

#include "install_registry_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <memory>

#ifdef _WIN32
#include "platform/files.h"

#include <io.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using R = InstallRegistry;

uint32_t fakeTick = 0;
uint32_t fakeTickCount() { return fakeTick; }
bool fakeLocalTime(std::string& text)
{
    text = "12:34:56";
    return true;
}
bool failingLocalTime(std::string&) { return false; }

#ifdef _WIN32
// Ends a case early with an exit code, as _exit ends a forked child.
struct ChildExit {
    int code;
};
[[noreturn]] void childExit(int code) { throw ChildExit{code}; }

void resetLog()
{
    FILE*& stream = tnx::Output2FILE::stream();
    if (stream)
        std::fclose(stream);
    stream = nullptr;
    tnx::setLogClock({nullptr, nullptr});
}

// Runs body with a fresh log; its standard error goes to stderrFile when one
// is given. Returns the code it ended with (0 when it ran to its end).
int runInChild(const std::function<void()>& body, const std::string& stderrFile = "")
{
    resetLog();
    std::fflush(stderr);
    int savedError = -1;
    if (!stderrFile.empty()) {
        FILE* file = platform::openFile(stderrFile, "wb");
        if (!file)
            return -1;
        savedError = _dup(2);
        _dup2(_fileno(file), 2);
        std::fclose(file);
    }
    int code = 0;
    try {
        body();
    } catch (const ChildExit& exit) {
        code = exit.code;
    }
    std::fflush(stderr);
    if (savedError >= 0) {
        _dup2(savedError, 2);
        _close(savedError);
    }
    resetLog();
    return code;
}
#else
[[noreturn]] void childExit(int code) { _exit(code); }

// Runs body in a child process; its standard error goes to stderrFile when
// one is given. Returns the child's exit code, -1 when it did not exit.
int runInChild(const std::function<void()>& body, const std::string& stderrFile = "")
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!stderrFile.empty()) {
            const int fd = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            close(fd);
        }
        body();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif

// The log is a text file (written in text mode: lines end in CR LF on
// Windows); read as text, its lines end in "\n" everywhere.
std::string readFile(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The children inherit this process's log; one opened by an earlier
        // test would send their records to that test's folder.
        FILE*& stream = tnx::Output2FILE::stream();
        if (stream)
            std::fclose(stream);
        stream = nullptr;
        home_ = registry_.install(R::kCurrentUser, 9, "nine");
        logFile_ = subPath(home_, "resources/sceneapi.log");
    }

    InstallRegistry registry_;
    std::string home_;
    std::string logFile_;
};

TEST_F(LogTest, RecordLineFormat)
{
    ASSERT_EQ(runInChild([] {
                  tnx::setLogClock({&fakeTickCount, &fakeLocalTime});
                  fakeTick = 5000;
                  if (!tnx::openLogFile())
                      childExit(2);
                  tnx::FILELog().startRecord(tnx::logWARNING, "C:\\src\\scene\\live_loader.cpp", 42)
                      << "NO shared handle";
                  tnx::FILELog().startRecord(tnx::logINFO, "src/scene/unix.cpp", 7) << 1.5 << 'x';
                  tnx::FILELog().startRecord(tnx::logDEBUG4, "plain.cpp", 1) << "";
                  tnx::FILELog().startRecord(tnx::logERROR, "mixed/dir\\name.h", 0) << "a b";
              }),
              0);
    EXPECT_EQ(readFile(logFile_), "live_loader.cpp:42 - 12:34:56.000 WARNING:  NO shared handle\n"
                                  "unix.cpp:7 - 12:34:56.000 INFO:  1.5x\n"
                                  "plain.cpp:1 - 12:34:56.000 DEBUG4:  \n"
                                  "name.h:0 - 12:34:56.000 ERROR:  a b\n");
}

TEST_F(LogTest, EveryLevelUpToDebug4IsWrittenAndNoneNever)
{
    static int built;
    built = 0;
    const auto message = [] {
        ++built;
        return "m";
    };
    ASSERT_EQ(runInChild([&] {
                  tnx::setLogClock({&fakeTickCount, &fakeLocalTime});
                  for (int level = tnx::logERROR; level <= tnx::logNONE; ++level)
                      if (level >= 0)  // an if around the statement must not warn
                          FILE_LOG(static_cast<tnx::LogLevel>(level)) << message();
                  // The NONE record's message was not even built.
                  childExit(built == 8 ? 0 : 10 + built);
              }),
              0);
    const std::string log = readFile(logFile_);
    const char* const names[] = {"ERROR", "WARNING", "INFO", "DEBUG", "DEBUG1", "DEBUG2", "DEBUG3", "DEBUG4"};
    std::istringstream lines(log);
    std::string line;
    int count = 0;
    for (const char* name : names) {
        ASSERT_TRUE(std::getline(lines, line)) << name;
        EXPECT_EQ(line.substr(0, 13), "log_test.cpp:");
        EXPECT_NE(line.find(std::string(" - 12:34:56.000 ") + name + ":  m"), std::string::npos) << line;
        ++count;
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_EQ(count, 8);
    EXPECT_EQ(tnx::levelName(tnx::logNONE), std::string("NONE"));
}

TEST_F(LogTest, MillisecondsCountFromTheFirstTimeStamp)
{
    ASSERT_EQ(runInChild([] {
                  tnx::setLogClock({&fakeTickCount, &fakeLocalTime});
                  fakeTick = 0xFFFFFF00u;  // shortly before the count wraps
                  FILE_LOG(tnx::logINFO) << "first";
                  fakeTick += 1234;
                  FILE_LOG(tnx::logINFO) << "later";
                  fakeTick += 766;
                  FILE_LOG(tnx::logINFO) << "two seconds";
              }),
              0);
    const std::string log = readFile(logFile_);
    EXPECT_NE(log.find("12:34:56.000 INFO:  first\n"), std::string::npos) << log;
    EXPECT_NE(log.find("12:34:56.234 INFO:  later\n"), std::string::npos) << log;
    EXPECT_NE(log.find("12:34:56.000 INFO:  two seconds\n"), std::string::npos) << log;
}

TEST_F(LogTest, TimeThatCannotBeFormattedIsReported)
{
    ASSERT_EQ(runInChild([] {
                  tnx::setLogClock({&fakeTickCount, &failingLocalTime});
                  tnx::FILELog().startRecord(tnx::logINFO, "x.cpp", 3) << "m";
              }),
              0);
    EXPECT_EQ(readFile(logFile_), "x.cpp:3 - Error in NowTime() INFO:  m\n");
}

TEST_F(LogTest, SystemClockGivesTheTimeOfDay)
{
    ASSERT_EQ(runInChild([] { tnx::FILELog().startRecord(tnx::logINFO, "x.cpp", 3) << "m"; }), 0);
    const std::string log = readFile(logFile_);
    ASSERT_EQ(log.size(), std::string("x.cpp:3 - 00:00:00.000 INFO:  m\n").size()) << log;
    for (size_t i : {10u, 11u, 13u, 14u, 16u, 17u, 19u, 20u, 21u})
        EXPECT_TRUE(log[i] >= '0' && log[i] <= '9') << log;
    EXPECT_EQ(log.substr(0, 10), "x.cpp:3 - ");
    EXPECT_EQ(log.substr(22), " INFO:  m\n");
}

TEST_F(LogTest, FileOfTwentyMebibytesIsEmptiedSmallerOneAppendedTo)
{
    struct Case {
        uint64_t size;
        bool emptied;
    } const cases[] = {{20971520u, true}, {20971519u, false}, {20971521u, true}, {0u, false}};
#ifdef _WIN32
    const std::string record = "x.cpp:1 - 12:34:56.000 INFO:  next\r\n";
#else
    const std::string record = "x.cpp:1 - 12:34:56.000 INFO:  next\n";
#endif
    for (const Case& c : cases) {
        // Sparse: big in size, nothing on disk.
        {
            std::ofstream(std::filesystem::u8path(logFile_), std::ios::trunc) << "";
        }
        std::error_code error;
        std::filesystem::resize_file(std::filesystem::u8path(logFile_), c.size, error);
        ASSERT_FALSE(error) << error.message();
        ASSERT_EQ(runInChild([] {
                      tnx::setLogClock({&fakeTickCount, &fakeLocalTime});
                      tnx::FILELog().startRecord(tnx::logINFO, "x.cpp", 1) << "next";
                  }),
                  0);
        const uint64_t expected = (c.emptied ? 0 : c.size) + record.size();
        EXPECT_EQ(std::filesystem::file_size(logFile_), expected) << c.size;
        std::ifstream in(std::filesystem::u8path(logFile_), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(expected - record.size()));
        std::string tail(record.size(), '\0');
        in.read(&tail[0], static_cast<std::streamsize>(tail.size()));
        EXPECT_EQ(tail, record) << c.size;
    }
}

TEST_F(LogTest, NoInstallationMeansNoLogUntilOneAppears)
{
    ASSERT_EQ(runInChild([&] {
                  tnx::setLogClock({&fakeTickCount, &fakeLocalTime});
                  // An empty registry stands in front of the test's own.
                  std::unique_ptr<TestRegistry> empty(new TestRegistry);
                  int built = 0;
                  FILE_LOG(tnx::logERROR) << ++built;
                  if (built != 0 || tnx::openLogFile())
                      childExit(11);
                  // Closed, each statement looks again and finds it now.
                  empty.reset();
                  FILE_LOG(tnx::logERROR) << "found";
                  // Once open, the registry is not consulted again.
                  empty.reset(new TestRegistry);
                  FILE_LOG(tnx::logERROR) << "still open";
              }),
              0);
    const std::string log = readFile(logFile_);
    EXPECT_EQ(log.find("ERROR:  1"), std::string::npos);
    EXPECT_NE(log.find("ERROR:  found\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR:  still open\n"), std::string::npos) << log;
}

TEST_F(LogTest, OnlyVersionsFiveToTwentyCount)
{
    InstallRegistry other;
    const std::string home = other.install(R::kCurrentUser, 21, "twentyone");
    other.install(R::kCurrentUser, 4, "four");
    ASSERT_EQ(runInChild([] {
                  FILE_LOG(tnx::logERROR) << "nowhere";
                  childExit(tnx::openLogFile() ? 1 : 0);
              }),
              0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(subPath(home, "resources/sceneapi.log"))));
}

TEST_F(LogTest, FileThatDoesNotOpenIsReportedAtEachAttempt)
{
    std::filesystem::create_directory(std::filesystem::u8path(logFile_));  // a folder in the log file's place
    const std::string errors = subPath(registry_.dir(), "stderr.txt");
    ASSERT_EQ(runInChild(
                  [] {
                      FILE_LOG(tnx::logERROR) << "one";
                      FILE_LOG(tnx::logERROR) << "two";
                      childExit(tnx::openLogFile() ? 1 : 0);
                  },
                  errors),
              0);
    const std::string text = readFile(errors);
#ifdef _WIN32
    const std::string attempt = "could not open log file:\nopening log: Permission denied\n";
#else
    const std::string attempt = "could not open log file:\nopening log: Is a directory\n";
#endif
    EXPECT_EQ(text, attempt + attempt + attempt);
}

}  // namespace
