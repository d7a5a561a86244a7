// The process's environment. Names and values are UTF-8 text; the Windows
// form reads and writes the environment as wide text, so any value survives.
// Processes started later inherit what is set here.
#pragma once

#include <string>

namespace platform {

// True, value set, when the variable exists (also when it is empty).
bool environmentValue(const std::string& name, std::string& value);

// Sets or replaces the variable. False when the system refuses.
bool setEnvironmentValue(const std::string& name, const std::string& value);

// Removes the variable; removing a missing one is no error.
void unsetEnvironmentValue(const std::string& name);

}  // namespace platform
