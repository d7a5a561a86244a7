/*
 * Deletes a folder tree, reporting failure through the error code instead of an exception; an
 * empty path gives false.
 */
#include "platform/temporary_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool removeFolderTree(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return false;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::u8path(utf8Path), error);
    return !error;
}

}  // namespace platform
