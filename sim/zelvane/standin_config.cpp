#include "standin_config.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvane_sim {

std::string textSetting(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? std::string(value) : std::string();
}

int intSetting(const char* variable, int fallback, int low, int high) {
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

static std::string temporaryFolder() {
    std::string tmp = textSetting("TMPDIR");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

std::string runDirectory(bool create) {
    std::string configured = textSetting(kRunDirVariable);
    if (!configured.empty()) {
        if (create)
            mkdir(configured.c_str(), 0700);
        return configured;
    }
    // A shared temporary folder: only a folder of our own that nobody else
    // can write to is trusted, so no other user can plant announcements.
    std::string folder = temporaryFolder() + "/zelvane-standin-" + std::to_string(getuid());
    if (create)
        mkdir(folder.c_str(), 0700);
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0)
        return create ? std::string() : folder;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return std::string();
    return folder;
}

}  // namespace zelvane_sim
