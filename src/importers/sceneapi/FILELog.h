// The scene library's diagnostic log: one line per record in "sceneapi.log"
// in the resource folder of the Zelvane installation (versions 5 to 20).
//
//   FILE_LOG(tnx::logWARNING) << "NO shared handle";
//
// writes, and flushes at once,
//
//   live_loader.cpp:57 - 14:03:21.250 WARNING:  NO shared handle
//
// where the three digits after the seconds count milliseconds since the
// process's first time stamp, modulo 1000. Without an installation nothing is
// logged and the message is not even built. The file, once open, stays open
// until the process ends; it is emptied when it is opened at 20 MiB or more.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace tnx {

enum LogLevel {
    logERROR = 0,
    logWARNING = 1,
    logINFO = 2,
    logDEBUG = 3,
    logDEBUG1 = 4,
    logDEBUG2 = 5,
    logDEBUG3 = 6,
    logDEBUG4 = 7,
    logNONE = 8,
};

// The name a level is written under ("ERROR" ... "DEBUG4", "NONE").
const char* levelName(LogLevel level);

// The log file is emptied when it is opened at this size or more.
constexpr uint64_t kLogFileSizeLimit = 20u * 1024u * 1024u;

// The log file handle, opened on demand; null while there is no log.
FILE* openLogFile();

// The time stamp: local time "HH:MM:SS", a dot and the milliseconds since
// the first time stamp modulo 1000; "Error in NowTime()" when the local time
// cannot be formatted.
std::string NowTime();

// Where the time stamps come from; tests substitute their own.
struct LogClock {
    uint32_t (*tickCount)();               // 32-bit millisecond count
    bool (*localTime)(std::string& text);  // "HH:MM:SS", false on failure
};
// Replaces the clock; a member left null keeps the system's. The next time
// stamp counts as the first, as ticks of two clocks cannot be compared.
void setLogClock(const LogClock& clock);

// Destination of FILELog records: the process-wide log file.
class Output2FILE {
public:
    static FILE*& stream();
    // Writes one record's text to the log file, opening it when needed, and
    // flushes; errors are ignored.
    static void output(const std::string& text);
};

// One record: the line is built in the record's stream and written, with its
// end of line, when the record is destroyed.
template <typename OutputPolicy>
class Log {
public:
    Log() = default;
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Writes the prefix "base:line - time LEVEL:  " and returns the stream
    // for the message.
    std::ostringstream& startRecord(LogLevel level, const char* sourcePath, int line);

    // Records above this level are never made.
    static LogLevel reportingLevel() { return logDEBUG4; }

protected:
    std::ostringstream os;
};

class FILELog : public Log<Output2FILE> {};

// The part of a source path after its last slash or backslash.
const char* sourceBaseName(const char* sourcePath);

template <typename OutputPolicy>
std::ostringstream& Log<OutputPolicy>::startRecord(LogLevel level, const char* sourcePath, int line)
{
    os << sourceBaseName(sourcePath) << ":" << line << " "
       << "- " << NowTime() << " " << levelName(level) << ": "
       << " ";
    return os;
}

template <typename OutputPolicy>
Log<OutputPolicy>::~Log()
{
    try {
        os << '\n';
        OutputPolicy::output(os.str());
    } catch (...) {
        // A record that cannot be built is lost; the caller goes on.
    }
}

// Swallows a finished record's stream, so that FILE_LOG is one expression.
struct LogVoidify {
    void operator&(std::ostream&) {}
};

}  // namespace tnx

// One logging statement; the message after it is streamed only when the
// level is admitted and the log is open. Being an expression rather than an
// if-else, it is safe inside an unbraced if. The record is written when the
// statement ends.
#define FILE_LOG(level)                                                                                                \
    (((level) > ::tnx::FILELog::reportingLevel()) || !::tnx::openLogFile())                                            \
        ? (void)0                                                                                                      \
        : ::tnx::LogVoidify() & ::tnx::FILELog().startRecord((level), __FILE__, __LINE__)
