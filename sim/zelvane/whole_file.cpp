#include "whole_file.h"

#include "platform/files.h"

namespace zelvane_sim {

bool writeFileWhole(const std::string& path, const char* mode, const std::function<bool(FILE*)>& write)
{
    std::string temporary;
    if (!platform::createFileBeside(path, temporary))
        return false;
    FILE* file = platform::openFile(temporary, mode);
    bool ok = file != nullptr && write(file);
    if (file != nullptr)
        ok = std::fclose(file) == 0 && ok;
    if (ok && platform::replaceFile(temporary, path))
        return true;
    platform::removeRegularFile(temporary);
    return false;
}

}  // namespace zelvane_sim
