#include "platform/temporary_folder.h"

#include <cstdlib>

namespace platform {

std::string temporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = base && *base ? base : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string makeTemporaryFolder(const std::string& namePrefix) {
    std::string pattern = temporaryFolder() + "/" + namePrefix + "XXXXXX";
    if (!mkdtemp(&pattern[0]))
        return std::string();
    return pattern;
}

}  // namespace platform
