// Time: sleeping, a millisecond tick count and the local time of day.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Blocks the calling thread for ms milliseconds (Sleep / nanosleep).
void sleepMs(uint32_t ms);

// Milliseconds on a clock that only moves forward, as a 32-bit count that
// wraps around (GetTickCount on Windows, the monotonic clock here).
uint32_t tickCountMs();

// The current local time of day as "HH:MM:SS" (24-hour clock, two digits
// each). False, text untouched, when the system cannot give or format it.
bool formatLocalTime(std::string& text);

}  // namespace platform
