#include "materials/texture_path.h"

#include "host/pro_toolkit.h"

#include <algorithm>

bool lookUpTexturePath(const std::wstring& fileName, std::wstring& path)
{
    if (fileName.size() >= static_cast<size_t>(PRO_PATH_SIZE)) {
        return false;
    }
    ProPath name = {};  // a writable copy: the host takes a non-const name
    std::copy(fileName.begin(), fileName.end(), name);
    ProPath found = {};
    int foundFlag = 0;
    if (ProTexturePathGet(name, PRO_B_TRUE, &foundFlag, found) != PRO_TK_NO_ERROR) {
        return false;
    }
    found[PRO_PATH_SIZE - 1] = L'\0';  // never read past the field
    path = found;
    return true;
}
