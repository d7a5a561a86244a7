/*
 * Implements the POSIX forms of the clock functions with nanosleep, the monotonic clock, and
 * localtime_r with strftime.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

void sleepMs(uint32_t ms)
{
    timespec remaining;
    remaining.tv_sec = static_cast<time_t>(ms / 1000);
    remaining.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep writes the unslept remainder back into remaining, so an interrupting signal
    // resumes the wait with only what is left; any other error ends it.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

uint32_t tickCountMs()
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeping only the low 32 bits makes the count wrap every 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(ms);
}

bool formatLocalTime(std::string& text)
{
    const time_t now = std::time(nullptr);
    if (now == static_cast<time_t>(-1))
        return false;
    tm local;
    if (!localtime_r(&now, &local))
        return false;
    char buffer[200];
    if (std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local) == 0)
        return false;
    text = buffer;
    return true;
}

}  // namespace platform
