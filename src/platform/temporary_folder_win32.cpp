/*
 * Windows forms of the temporary folders: the path from GetTempPathW, fresh folders named from the
 * process id and a salted counter, and a per-user folder trusted while it is a directory without a
 * reparse point. Paths travel as UTF-8 and are converted to wide strings only at the Windows
 * calls.
 */
#include "platform/temporary_folder.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace platform {

std::string temporaryFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    // A length of 0 means failure; one above MAX_PATH + 1 means the buffer was too small. Both
    // fall back to ".".
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return ".";
    std::wstring folder(buffer, length);
    // At least three characters stay, so a drive root such as "C:\" keeps its separator.
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return wideToUtf8(folder);
}

std::string makeTemporaryFolder(const std::string& namePrefix)
{
    static std::atomic<uint32_t> counter{0};
    const std::string base = temporaryFolder() + "\\" + namePrefix;
    const uint32_t process = GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Process id, a counter and the clock: unique within the process and
        // unlikely to meet another process's name; a clash just tries again.
        const uint32_t salt = GetTickCount() * 2654435761u + counter++;
        char name[40];
        // The process id in hex and then eight hex digits of salt: process 0x1A4 with salt 0x2B
        // gives "1a40000002b".
        std::snprintf(name, sizeof name, "%lx%08lx", static_cast<unsigned long>(process),
                      static_cast<unsigned long>(salt));
        const std::string path = base + name;
        if (CreateDirectoryW(utf8ToWide(path).c_str(), nullptr))
            return path;
        // Only a name clash tries again, up to 100 times; any other error gives up at once with an
        // empty path.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return std::string();
    }
    return std::string();
}

std::string userTemporaryFolder(const std::string& name, bool create)
{
    const std::string folder = temporaryFolder() + "\\" + name;
    const std::wstring wide = utf8ToWide(folder);
    if (create)
        CreateDirectoryW(wide.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return create ? std::string() : folder;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::string();
    return folder;
}

}  // namespace platform
