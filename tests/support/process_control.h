// Freezing and thawing another process, for tests of a peer that stops
// answering: SIGSTOP and SIGCONT here; on Windows the whole process is
// suspended and resumed (NtSuspendProcess, NtResumeProcess).
#pragma once

#include <cstdint>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <sys/types.h>
#endif

namespace processcontrol {

#ifdef _WIN32
namespace detail {
typedef LONG(NTAPI* ProcessCall)(HANDLE);

inline bool callOnProcess(int64_t processId, const char* name)
{
    const auto call =
        reinterpret_cast<ProcessCall>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, static_cast<DWORD>(processId));
    if (!call || !process) {
        if (process)
            CloseHandle(process);
        return false;
    }
    const bool done = call(process) >= 0;
    CloseHandle(process);
    return done;
}
}  // namespace detail

inline bool freezeProcess(int64_t processId) { return detail::callOnProcess(processId, "NtSuspendProcess"); }
inline bool thawProcess(int64_t processId) { return detail::callOnProcess(processId, "NtResumeProcess"); }
#else
inline bool freezeProcess(int64_t processId) { return kill(static_cast<pid_t>(processId), SIGSTOP) == 0; }
inline bool thawProcess(int64_t processId) { return kill(static_cast<pid_t>(processId), SIGCONT) == 0; }
#endif

}  // namespace processcontrol
