/*
 * Builds temporary paths under TMPDIR or /tmp: unique folders via mkdtemp and a per-user folder
 * that lstat checks for owner and rights.
 */
#include "platform/temporary_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::string temporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = base && *base ? base : "/tmp";
    // Trailing slashes go but a lone "/" stays, so "/tmp//" gives "/tmp".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string makeTemporaryFolder(const std::string& namePrefix)
{
    std::string pattern = temporaryFolder() + "/" + namePrefix + "XXXXXX";
    if (!mkdtemp(&pattern[0]))
        return std::string();
    return pattern;
}

std::string userTemporaryFolder(const std::string& name, bool create)
{
    const std::string folder = temporaryFolder() + "/" + name + "-" + std::to_string(getuid());
    // The result is not checked, so an existing folder is accepted here; the lstat check below
    // decides whether to trust it.
    if (create)
        mkdir(folder.c_str(), 0700);
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0)
        return create ? std::string() : folder;
    // lstat does not follow links, so a symlink fails S_ISDIR; a folder with mode 0750 fails the
    // 077 test.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
        return std::string();
    return folder;
}

}  // namespace platform
