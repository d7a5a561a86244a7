// Asking a long-running program (the stand-in Zelvane) to stop, and noticing
// the request in that program. Here: SIGTERM and SIGINT. On Windows, which
// has no such signals: a named event of the process ("Local\zv-stop-<id>")
// and the console's Ctrl+C and Ctrl+Break.
#pragma once

#include <csignal>
#include <cstdint>

namespace platform {

// Starts watching for stop requests (once per process; later calls change
// nothing) and returns the flag that becomes non-zero when one arrives.
const volatile std::sig_atomic_t& watchStopRequests();

// Asks the process to stop. False when it cannot be asked (no such process,
// or on Windows one that does not watch for requests).
bool requestStop(int64_t processId);

}  // namespace platform
