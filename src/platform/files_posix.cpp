#include "platform/files.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// A stream on the open descriptor, or null with the descriptor closed and
// errno kept as the failed open left it.
FILE* streamOn(int descriptor, const char* mode)
{
    if (descriptor < 0)
        return nullptr;
    FILE* stream = fdopen(descriptor, mode);
    if (!stream) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return stream;
}

}  // namespace

FILE* openFile(const std::string& utf8Path, const char* mode)
{
    // "e" (close-on-exec) keeps the handle out of processes started later.
    std::string fullMode = mode ? mode : "r";
    if (fullMode.find('e') == std::string::npos)
        fullMode += 'e';
    return std::fopen(utf8Path.c_str(), fullMode.c_str());
}

FILE* takeOverStandardOutput()
{
    std::fflush(stdout);
    const int duplicate = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    FILE* stream = streamOn(duplicate, "wb");
    if (!stream)
        return nullptr;
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return stream;
}

namespace {

// Opens for reading as Windows would: a directory does not open as a file.
FILE* openForReading(const std::string& utf8Path)
{
    FILE* file = openFile(utf8Path, "rb");
    if (!file)
        return nullptr;
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

bool fileSize(const std::string& utf8Path, uint64_t& size)
{
    FILE* file = openForReading(utf8Path);
    if (!file)
        return false;
    bool ok = false;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        if (end >= 0) {
            size = static_cast<uint64_t>(end);
            ok = true;
        }
    }
    std::fclose(file);
    return ok;
}

bool isDirectory(const std::string& utf8Path)
{
    struct stat status;
    if (stat(utf8Path.c_str(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode);
}

bool isReadableFile(const std::string& utf8Path)
{
    FILE* file = openForReading(utf8Path);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool removeRegularFile(const std::string& utf8Path)
{
    struct stat status;
    if (lstat(utf8Path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return unlink(utf8Path.c_str()) == 0;
}

PathKind pathKind(const std::string& utf8Path)
{
    struct stat status;
    if (lstat(utf8Path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

FILE* createNewFile(const std::string& utf8Path, bool ownerOnly)
{
    const int fd = open(utf8Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    return streamOn(fd, "wb+");
}

bool isWritableOrMissing(const std::string& utf8Path)
{
    // Neither emptied nor waited for (a FIFO), never made the controlling
    // terminal.
    const int fd = open(utf8Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    close(fd);
    return true;
}

bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool isAbsolutePath(const std::string& utf8Path) { return !utf8Path.empty() && utf8Path[0] == '/'; }

bool resolveLinks(const std::string& utf8Path, std::string& resolved)
{
    constexpr int kMaxLinks = 40;  // the kernel's own bound on a chain of links
    std::string current = utf8Path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            resolved = current;
            return true;
        }
        std::string target(static_cast<size_t>(status.st_size) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), &target[0], target.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) >= target.size()) {
            errno = ENAMETOOLONG;  // the link changed while it was read
            return false;
        }
        target.resize(static_cast<size_t>(length));
        current = isAbsolutePath(target) ? target : folderPrefix(current) + target;
    }
    errno = ELOOP;
    return false;
}

bool copyModeAndGroup(const std::string& from, FILE* to)
{
    struct stat status;
    if (stat(from.c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode))
        return true;
    // The group first: a change of group may clear the set-id bits.
    const int fd = fileno(to);
    if (fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0) {
        // Not a group of the user's: the file keeps the one it was made with.
    }
    return fchmod(fd, status.st_mode & 07777) == 0;
}

}  // namespace platform
