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

}  // namespace platform
