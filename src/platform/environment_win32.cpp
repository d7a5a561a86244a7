// The process's environment block (GetEnvironmentVariableW), which started
// processes inherit. Changes go through _wputenv, which keeps the C run
// time's copy (getenv) and the process's block alike.
#include "platform/environment.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdlib.h>

namespace platform {

bool environmentValue(const std::string& name, std::string& value)
{
    const std::wstring wideName = utf8ToWide(name);
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (length == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        value.clear();  // present and empty
        return true;
    }
    std::wstring buffer;
    // The value may grow between the two calls; try again until it fits.
    for (;;) {
        buffer.assign(length, L'\0');
        const DWORD copied = GetEnvironmentVariableW(wideName.c_str(), &buffer[0], length);
        if (copied == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        if (copied < length) {
            buffer.resize(copied);
            break;
        }
        length = copied;
    }
    value = wideToUtf8(buffer);
    return true;
}

bool setEnvironmentValue(const std::string& name, const std::string& value)
{
    if (name.empty() || name.find('=') != std::string::npos)
        return false;
    // An empty value would remove the variable through _wputenv.
    if (value.empty())
        return SetEnvironmentVariableW(utf8ToWide(name).c_str(), L"") != 0;
    return _wputenv(utf8ToWide(name + "=" + value).c_str()) == 0;
}

void unsetEnvironmentValue(const std::string& name)
{
    if (name.empty() || name.find('=') != std::string::npos)
        return;
    _wputenv(utf8ToWide(name + "=").c_str());
    SetEnvironmentVariableW(utf8ToWide(name).c_str(), nullptr);
}

}  // namespace platform
