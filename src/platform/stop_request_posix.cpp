/*
 * Notices stop requests through SIGTERM and SIGINT, whose handler only sets a process-wide
 * sig_atomic_t flag that callers poll, and asks another process to stop by sending it SIGTERM.
 */
#include "platform/stop_request.h"

#include <signal.h>
#include <sys/types.h>

#include <cstring>

namespace platform {
namespace {

volatile std::sig_atomic_t stopFlag = 0;

extern "C" void noteStopRequest(int) { stopFlag = 1; }

}  // namespace

const volatile std::sig_atomic_t& watchStopRequests()
{
    // A function-local static runs the installation once, even when several threads make the first
    // call together.
    static const bool installed = [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = noteStopRequest;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        return true;
    }();
    (void)installed;
    return stopFlag;
}

bool requestStop(int64_t processId)
{
    // Rejects ids that do not survive the cast to pid_t; zero and negatives would make kill
    // address process groups.
    if (processId <= 0 || static_cast<pid_t>(processId) != processId)
        return false;
    return kill(static_cast<pid_t>(processId), SIGTERM) == 0;
}

}  // namespace platform
