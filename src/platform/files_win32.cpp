#include "platform/files.h"

#include "platform/text.h"

#include <windows.h>

#include <fcntl.h>
#include <process.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>

#include <cerrno>

namespace platform {

namespace {

// A stream on the open descriptor, or null with the descriptor closed and
// errno kept as the failed open left it.
FILE* streamOn(int descriptor, const char* mode)
{
    if (descriptor < 0)
        return nullptr;
    FILE* stream = _fdopen(descriptor, mode);
    if (!stream) {
        const int error = errno;
        _close(descriptor);
        errno = error;
    }
    return stream;
}

}  // namespace

FILE* openFile(const std::string& utf8Path, const char* mode)
{
    // "N" keeps the handle out of processes started later.
    std::string fullMode = mode ? mode : "r";
    if (fullMode.find('N') == std::string::npos)
        fullMode += 'N';
    return _wfopen(utf8ToWide(utf8Path).c_str(), utf8ToWide(fullMode).c_str());
}

FILE* takeOverStandardOutput()
{
    fflush(stdout);
    const int duplicate = _dup(_fileno(stdout));
    FILE* stream = streamOn(duplicate, "wb");
    if (!stream)
        return nullptr;
    _dup2(_fileno(stderr), _fileno(stdout));
    _setmode(_fileno(stream), _O_BINARY);
    return stream;
}

bool fileSize(const std::string& utf8Path, uint64_t& size)
{
    FILE* file = openFile(utf8Path, "rb");
    if (!file)
        return false;
    bool ok = false;
    if (_fseeki64(file, 0, SEEK_END) == 0) {
        const __int64 end = _ftelli64(file);
        if (end >= 0) {
            size = static_cast<uint64_t>(end);
            ok = true;
        }
    }
    fclose(file);
    return ok;
}

bool isDirectory(const std::string& utf8Path)
{
    struct _stat64i32 status;
    if (_wstat64i32(utf8ToWide(utf8Path).c_str(), &status) != 0)
        return false;
    return (status.st_mode & 0x4000) != 0;
}

bool isReadableFile(const std::string& utf8Path)
{
    // _wfopen does not open a directory, so no further test is needed.
    FILE* file = openFile(utf8Path, "r");
    if (!file)
        return false;
    fclose(file);
    return true;
}

bool removeRegularFile(const std::string& utf8Path)
{
    const std::wstring path = utf8ToWide(utf8Path);
    struct _stat64i32 status;
    if (_wstat64i32(path.c_str(), &status) != 0 || (status.st_mode & 0x8000) == 0)
        return false;
    return _wremove(path.c_str()) == 0;
}

PathKind pathKind(const std::string& utf8Path)
{
    const DWORD attributes = GetFileAttributesW(utf8ToWide(utf8Path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing : PathKind::Other;
    }
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & notPlain) == 0 ? PathKind::RegularFile : PathKind::Other;
}

FILE* createNewFile(const std::string& utf8Path, bool)
{
    const int fd = _wopen(utf8ToWide(utf8Path).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    return streamOn(fd, "wb+");
}

bool isWritableOrMissing(const std::string& utf8Path)
{
    // The attribute is asked for on its own too: Wine run as root opens a
    // read-only file for writing all the same.
    const std::wstring path = utf8ToWide(utf8Path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return false;
    }
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return errno == ENOENT;
    _close(fd);
    return true;
}

bool replaceFile(const std::string& from, const std::string& to)
{
    if (MoveFileExW(utf8ToWide(from).c_str(), utf8ToWide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = EACCES;
    return false;
}

bool resolveLinks(const std::string& utf8Path, std::string& resolved)
{
    // A link (a reparse point) counts as not a plain file (pathKind) and is
    // written directly, as before.
    resolved = utf8Path;
    return true;
}

bool copyModeAndGroup(const std::string&, FILE*) { return true; }

bool isAbsolutePath(const std::string& utf8Path)
{
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    if (utf8Path.size() >= 3 &&
        ((utf8Path[0] >= 'A' && utf8Path[0] <= 'Z') || (utf8Path[0] >= 'a' && utf8Path[0] <= 'z')) &&
        utf8Path[1] == ':' && isSlash(utf8Path[2]))
        return true;
    return utf8Path.size() >= 2 && isSlash(utf8Path[0]) && isSlash(utf8Path[1]);
}

}  // namespace platform
