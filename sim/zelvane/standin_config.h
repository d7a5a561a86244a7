// Where the stand-in Zelvane and its live library meet, and how the
// stand-in is configured. Everything comes from the environment, which a
// stand-in started by the live-link source inherits from the process that
// started it.
#pragma once

#include <string>

namespace zelvane_sim {

// Folder in which running instances announce themselves, one file each.
constexpr const char* kRunDirVariable = "ZELVANE_STANDIN_RUNDIR";
// Folder into which every whole scene received is saved as a ".zvs" file.
constexpr const char* kScenesVariable = "ZELVANE_STANDIN_SCENES";
// Major version the instance announces (default 9).
constexpr const char* kVersionVariable = "ZELVANE_STANDIN_VERSION";
// Port to listen on, on 127.0.0.1 (default 0: any free port).
constexpr const char* kPortVariable = "ZELVANE_STANDIN_PORT";
// "0" announces port 0, so clients must scan the registry's port range.
constexpr const char* kAnnouncePortVariable = "ZELVANE_STANDIN_ANNOUNCE_PORT";
// Seconds without a connection after which the instance exits (default 60).
constexpr const char* kIdleVariable = "ZELVANE_STANDIN_IDLE_SECONDS";

constexpr int kDefaultVersion = 9;
constexpr int kDefaultIdleSeconds = 60;

// The run folder: the variable's value, else a private per-user folder in the
// temporary folder. create: make it (mode 0700) when missing. Empty when the
// default folder is unsafe (not ours, or open to others) or cannot be made.
std::string runDirectory(bool create);

// The variable as a decimal number in [low, high], else fallback.
int intSetting(const char* variable, int fallback, int low, int high);

// The variable's text, empty when unset.
std::string textSetting(const char* variable);

}  // namespace zelvane_sim
