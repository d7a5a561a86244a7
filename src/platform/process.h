// Starting other programs.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Starts the executable at utf8Path with no arguments, in the caller's
// environment and current folder, inheriting no open handles beyond the
// standard streams (CreateProcessW on Windows, posix_spawn here). The process
// is not waited for and runs on by itself; it never lingers as a zombie.
// True when it was started; processId (optional) receives its id.
bool startProcess(const std::string& utf8Path, int64_t* processId = nullptr);

// Ends the process at once, without asking (SIGKILL / TerminateProcess):
// the last resort when a stop request went unheard. False when it could not.
bool killProcess(int64_t processId);

// The calling process's id (getpid / GetCurrentProcessId).
int64_t currentProcessId();

// True while a process of that id exists and has not ended (kill with signal
// 0 here, an ended child that nobody has reaped yet not counting where /proc
// tells; OpenProcess and its exit code on Windows).
bool processRunning(int64_t processId);

}  // namespace platform
