/*
 * Implements the POSIX forms using getenv, setenv and unsetenv.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

bool environmentValue(const std::string& name, std::string& value)
{
    const char* found = std::getenv(name.c_str());
    if (!found)
        return false;
    value = found;
    return true;
}

bool setEnvironmentValue(const std::string& name, const std::string& value)
{
    // The third argument 1 replaces an existing value instead of keeping it.
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

void unsetEnvironmentValue(const std::string& name) { unsetenv(name.c_str()); }

}  // namespace platform
