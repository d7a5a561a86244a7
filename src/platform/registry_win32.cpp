// The Windows registry itself.
#include "platform/registry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

long RegistryKey::open(RegistryRoot root, const std::wstring& subKey)
{
    close();
    // Any root other than CurrentUser opens under HKEY_LOCAL_MACHINE.
    HKEY rootKey = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW(rootKey, subKey.c_str(), 0, KEY_READ, &key);
    // The Windows status is passed back unchanged, so codes beyond kRegistryNotFound can appear,
    // and after close() handle_ stays null.
    if (status != ERROR_SUCCESS)
        return status;
    handle_ = key;
    return kRegistryOk;
}

void RegistryKey::close()
{
    if (handle_)
        RegCloseKey(static_cast<HKEY>(handle_));
    handle_ = nullptr;
}

long RegistryKey::queryValue(const std::wstring& name, uint32_t* type, void* buffer, uint32_t& size) const
{
    // No open key gives ERROR_INVALID_HANDLE here.
    if (!handle_)
        return ERROR_INVALID_HANDLE;
    DWORD valueType = 0;
    // Copied into a DWORD because RegQueryValueExW takes a DWORD size.
    DWORD valueSize = size;
    const LONG status = RegQueryValueExW(static_cast<HKEY>(handle_), name.c_str(), nullptr, &valueType,
                                         static_cast<LPBYTE>(buffer), &valueSize);
    if (type)
        *type = valueType;
    // Written back even on failure, so after ERROR_MORE_DATA size holds the number of bytes
    // needed.
    size = valueSize;
    return status;
}

}  // namespace platform
