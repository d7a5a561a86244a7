/*
 * Notices a stop in two ways that set the same flag: a console control handler and a manual-reset
 * event named after the process id, waited on by a detached thread. requestStop opens that event
 * by name and sets it, so it succeeds only for a process that has already called watchStopRequests
 * and so created the event.
 */
#include "platform/stop_request.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <thread>

namespace platform {
namespace {

volatile std::sig_atomic_t stopFlag = 0;

std::wstring eventName(int64_t processId) { return L"Local\\zv-stop-" + std::to_wstring(processId); }

BOOL WINAPI noteConsoleStop(DWORD kind)
{
    if (kind == CTRL_C_EVENT || kind == CTRL_BREAK_EVENT || kind == CTRL_CLOSE_EVENT) {
        stopFlag = 1;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

const volatile std::sig_atomic_t& watchStopRequests()
{
    static const bool installed = [] {
        SetConsoleCtrlHandler(noteConsoleStop, TRUE);
        // The name built from the current id is the one requestStop builds from the target id,
        // which is how the two processes meet.
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, eventName(GetCurrentProcessId()).c_str());
        if (event) {
            try {
                // Waits for the event as long as the process lives.
                std::thread([event] {
                    if (WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0)
                        stopFlag = 1;
                }).detach();
            } catch (...) {
                CloseHandle(event);
            }
        }
        return true;
    }();
    (void)installed;
    return stopFlag;
}

bool requestStop(int64_t processId)
{
    // Windows process ids are 32-bit DWORDs, so a larger value cannot name one.
    if (processId <= 0 || processId > 0xFFFFFFFFLL)
        return false;
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName(processId).c_str());
    if (!event)
        return false;
    const bool set = SetEvent(event) != 0;
    CloseHandle(event);
    return set;
}

}  // namespace platform
