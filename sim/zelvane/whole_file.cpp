/*
 * Writes into a new file beside the target, which replaces the target only when both the writer
 * and the close succeed. Otherwise the new file is removed.
 */
#include "whole_file.h"

#include "platform/files.h"

namespace zelvane_sim {

bool writeFileWhole(const std::string& path, const std::function<bool(FILE*)>& write)
{
    std::string temporary;
    FILE* file = platform::createFileBeside(path, temporary);
    if (file == nullptr)
        return false;
    bool ok = write(file);
    ok = std::fclose(file) == 0 && ok;
    if (ok && platform::replaceFile(temporary, path))
        return true;
    platform::removeRegularFile(temporary);
    return false;
}

}  // namespace zelvane_sim
