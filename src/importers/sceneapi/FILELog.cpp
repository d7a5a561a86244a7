#include "FILELog.h"

#include "install_lookup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>

namespace tnx {
namespace {

LogClock& activeClock()
{
    static LogClock clock = {&platform::tickCountMs, &platform::formatLocalTime};
    return clock;
}

// The tick count of the process's first time stamp.
bool firstTickTaken = false;
uint32_t firstTick = 0;

}  // namespace

const char* levelName(LogLevel level)
{
    static const char* const names[] = {"ERROR",  "WARNING", "INFO",   "DEBUG", "DEBUG1",
                                        "DEBUG2", "DEBUG3",  "DEBUG4", "NONE"};
    const int index = static_cast<int>(level);
    if (index < 0 || index > static_cast<int>(logNONE))
        return "NONE";
    return names[index];
}

void setLogClock(const LogClock& clock)
{
    LogClock& active = activeClock();
    active.tickCount = clock.tickCount ? clock.tickCount : &platform::tickCountMs;
    active.localTime = clock.localTime ? clock.localTime : &platform::formatLocalTime;
    firstTickTaken = false;
}

std::string NowTime()
{
    std::string text;
    if (!activeClock().localTime(text))
        return "Error in NowTime()";
    const uint32_t now = activeClock().tickCount();
    if (!firstTickTaken) {
        firstTick = now;
        firstTickTaken = true;
    }
    // Unsigned 32-bit difference: correct across the count's wrap-around.
    const uint32_t elapsed = now - firstTick;
    char milliseconds[8];
    std::snprintf(milliseconds, sizeof milliseconds, ".%03ld", static_cast<long>(elapsed % 1000));
    return text + milliseconds;
}

const char* sourceBaseName(const char* sourcePath)
{
    if (!sourcePath)
        return "";
    const char* base = sourcePath;
    for (const char* p = sourcePath; *p; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}

FILE*& Output2FILE::stream()
{
    static FILE* handle = nullptr;
    return handle;
}

void Output2FILE::output(const std::string& text)
{
    // Records reach here through FILE_LOG, which has opened the file already;
    // a record made directly opens it the same way.
    FILE* file = openLogFile();
    if (!file)
        return;
    std::fprintf(file, "%s", text.c_str());
    std::fflush(file);
}

FILE* openLogFile()
{
    FILE*& handle = Output2FILE::stream();
    if (handle)
        return handle;
    const std::wstring folder = readResourceFolder(5, 20);
    if (folder.empty())
        return nullptr;
    const std::wstring path = joinPath(folder, L"sceneapi.log");
    // A log that has grown too big starts again.
    const char* mode = fileSize(path) < kLogFileSizeLimit ? "a" : "w";
    FILE* file = platform::openFile(platform::wideToUtf8(path), mode);
    if (!file) {
        const int error = errno;
        std::fputs("could not open log file:\n", stderr);
        std::fflush(stderr);  // before perror, which may bypass the stream
        errno = error;
        std::perror("opening log");
        return nullptr;
    }
    handle = file;
    return handle;
}

}  // namespace tnx
