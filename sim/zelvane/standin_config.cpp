#include "standin_config.h"

#include "platform/environment.h"
#include "platform/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zelvane_sim {

std::string textSetting(const char* variable)
{
    std::string value;
    return platform::environmentValue(variable, value) ? value : std::string();
}

int intSetting(const char* variable, int fallback, int low, int high)
{
    std::string text = textSetting(variable);
    if (text.empty())
        return fallback;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high)
        return fallback;
    return static_cast<int>(value);
}

std::string runDirectory(bool create)
{
    std::string configured = textSetting(kRunDirVariable);
    if (!configured.empty()) {
        if (create) {
            std::error_code ignored;
            std::filesystem::create_directory(std::filesystem::u8path(configured), ignored);
        }
        return configured;
    }
    // A shared temporary folder: only a folder of our own that nobody else
    // can write to is trusted, so no other user can plant announcements.
    return platform::userTemporaryFolder("zelvane-standin", create);
}

}  // namespace zelvane_sim
