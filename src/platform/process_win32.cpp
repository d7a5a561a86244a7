// CreateProcessW. Windows keeps no zombies: closing both handles at once
// leaves the process to run by itself.
#include "platform/process.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

bool startProcess(const std::string& utf8Path, int64_t* processId)
{
    if (utf8Path.empty())
        return false;
    const std::wstring path = utf8ToWide(utf8Path);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof(process));
    // A null command line gives the program no arguments, and FALSE for inheritance keeps the
    // caller's handles out of it.
    if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Nothing here waits on the process, so both handles are closed at once; the id stays the only
    // thing handed back.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (processId)
        *processId = static_cast<int64_t>(process.dwProcessId);
    return true;
}

bool killProcess(int64_t processId)
{
    // Windows process ids are 32-bit DWORDs, so zero, negative or larger numbers cannot name a
    // process.
    if (processId <= 0 || processId > 0xFFFFFFFFLL)
        return false;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
    if (!process)
        return false;
    // The ended process reports exit code 1.
    const bool ended = TerminateProcess(process, 1) != 0;
    CloseHandle(process);
    return ended;
}

int64_t currentProcessId() { return static_cast<int64_t>(GetCurrentProcessId()); }

bool processRunning(int64_t processId)
{
    if (processId <= 0 || processId > 0xFFFFFFFFLL)
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    // Access denied means a process of that id exists but may not be queried, so it counts as
    // running; any other failure counts as gone.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    // GetExitCodeProcess reports STILL_ACTIVE for as long as the process has not ended.
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace platform
