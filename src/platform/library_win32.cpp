/*
 * Maps each loading call onto LoadLibraryW, GetProcAddress and FreeLibrary. Paths are converted
 * from UTF-8 to UTF-16 on the way in. lastLibraryError turns the thread's last error code into
 * UTF-8 text, falling back to the bare number.
 */
#include "platform/library.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

LibraryHandle loadLibrary(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return nullptr;
    // LoadLibraryW takes a wide path, so a UTF-8 name with non-ASCII characters survives only
    // through this conversion.
    return reinterpret_cast<LibraryHandle>(LoadLibraryW(utf8ToWide(utf8Path).c_str()));
}

void* librarySymbol(LibraryHandle library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string lastLibraryError()
{
    const DWORD error = GetLastError();
    // GetLastError gives the calling thread's last failure; ERROR_SUCCESS means there is no reason
    // to report.
    if (error == ERROR_SUCCESS)
        return std::string();
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text, which is why its address
    // goes in and LocalFree releases it; length counts characters without the terminator.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text)
        LocalFree(text);
    // System messages end in a period and CR LF, so "The specified module could not be found.\r\n"
    // leaves as "The specified module could not be found".
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    // With no system text, only the code is given: 126 becomes "error 126".
    if (message.empty())
        return "error " + std::to_string(error);
    return wideToUtf8(message);
}

void freeLibrary(LibraryHandle library)
{
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace platform
