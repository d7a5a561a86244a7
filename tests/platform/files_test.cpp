/*
 * Checks the platform file helpers against the real file system inside a scratch TempDir: opening
 * files by UTF-8 path, sizes past 32 bits, and telling missing paths and directories apart from
 * regular files. Path joining and absolute-path checks are split by platform, each side with its
 * own separator and rules. A group of tests covers writing a replacement file. createFileBeside
 * makes a new file in the target's folder, copyModeAndGroup gives it the source's permission bits
 * through its own stream, and replaceFile moves it over the target. Off Windows, resolveLinks is
 * checked against chained, relative, dangling and looping links.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "temp_dir.h"

namespace {

TEST(FilesTest, OpenFileTakesUtf8PathsAndReportsSize)
{
    TempDir dir;
    // The file name carries UTF-8 bytes beyond ASCII, and openFile must hand them to the system
    // intact.
    const std::string path = platform::joinPath(dir.path(), "gr\xC3\xBC\xC3\x9F"
                                                            "e.txt");
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("hello", file);
    std::fclose(file);

    // Preset to 99 so the check shows fileSize wrote the five bytes of "hello".
    uint64_t size = 99;
    EXPECT_TRUE(platform::fileSize(path, size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(platform::isReadableFile(path));
    EXPECT_FALSE(platform::isDirectory(path));
}

TEST(FilesTest, MissingFilesAndDirectoriesAreNotReadableFiles)
{
    TempDir dir;
    const std::string missing = platform::joinPath(dir.path(), "missing");
    // Preset to 7, because on failure fileSize must leave the output as it was.
    uint64_t size = 7;
    EXPECT_FALSE(platform::fileSize(missing, size));
    EXPECT_EQ(size, 7u);
    EXPECT_FALSE(platform::isReadableFile(missing));
    EXPECT_FALSE(platform::isDirectory(missing));
    EXPECT_EQ(platform::openFile(missing, "r"), nullptr);

    // A directory opens for reading on POSIX; here it must not count as a file.
    EXPECT_TRUE(platform::isDirectory(dir.path()));
    // A directory exists but fails both file checks and has no size.
    EXPECT_FALSE(platform::isReadableFile(dir.path()));
    EXPECT_FALSE(platform::fileSize(dir.path(), size));
}

TEST(FilesTest, SizeOfSparseFileBeyondFourGiB)
{
    TempDir dir;
    const std::string path = platform::joinPath(dir.path(), "big");
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // 2^32 + 3 = 4294967299 bytes; a size cut to 32 bits would read as 3.
    const uint64_t big = (uint64_t(1) << 32) + 3;
    std::error_code error;
    // Extends the empty file without writing its contents; u8path reads the string as UTF-8.
    std::filesystem::resize_file(std::filesystem::u8path(path), big, error);
    ASSERT_FALSE(error) << error.message();
    uint64_t size = 0;
    EXPECT_TRUE(platform::fileSize(path, size));
    EXPECT_EQ(size, big);
}

#ifdef _WIN32
TEST(FilesTest, JoinPathAlwaysInsertsOneSeparator)
{
    // A backslash is added even after an existing separator or before an empty first part, and the
    // wide overload behaves alike. joinPath does not look at what is already there.
    EXPECT_EQ(platform::joinPath("a", "b"), "a\\b");
    EXPECT_EQ(platform::joinPath("a\\", "b"), "a\\\\b");
    EXPECT_EQ(platform::joinPath("", "b"), "\\b");
    EXPECT_EQ(platform::joinPath(std::wstring(L"dir/"), std::wstring(L"x.log")), L"dir/\\x.log");
}

TEST(FilesTest, AbsolutePaths)
{
    for (const char* path : {"C:\\Windows", "c:/windows", "\\\\server\\share", "//server/share"})
        EXPECT_TRUE(platform::isAbsolutePath(path)) << path;
    // Drive-relative forms such as "C:" and "C:x", a rooted path with no drive, and the empty
    // string all count as not absolute.
    for (const char* path : {"Windows\\System32", ".\\x", "C:", "C:x", "\\Windows", ""})
        EXPECT_FALSE(platform::isAbsolutePath(path)) << path;
}
#else
TEST(FilesTest, JoinPathAlwaysInsertsOneSeparator)
{
    EXPECT_EQ(platform::joinPath("a", "b"), "a/b");
    // Same rule with a slash: an existing trailing separator is doubled, and a backslash given to
    // the wide overload is plain text.
    EXPECT_EQ(platform::joinPath("a/", "b"), "a//b");
    EXPECT_EQ(platform::joinPath("", "b"), "/b");
    EXPECT_EQ(platform::joinPath(std::wstring(L"dir\\"), std::wstring(L"x.log")), L"dir\\/x.log");
}

TEST(FilesTest, AbsolutePaths)
{
    EXPECT_TRUE(platform::isAbsolutePath("/bin/true"));
    EXPECT_FALSE(platform::isAbsolutePath("bin/true"));
    EXPECT_FALSE(platform::isAbsolutePath("./true"));
    EXPECT_FALSE(platform::isAbsolutePath(""));
}
#endif

// Files opened by openFile must not pass to child processes.
TEST(FilesTest, OpenedFilesAreNotInherited)
{
    TempDir dir;
    FILE* file = platform::openFile(platform::joinPath(dir.path(), "f"), "w");
    ASSERT_NE(file, nullptr);
#ifdef _WIN32
    DWORD flags = 0;
    // The C run-time descriptor is turned into its OS handle, and the flags are read before fclose
    // because the handle is gone afterwards.
    const BOOL known = GetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), &flags);
    std::fclose(file);
    ASSERT_TRUE(known);
    EXPECT_FALSE(flags & HANDLE_FLAG_INHERIT);
#else
    // The descriptor flags are likewise read before fclose; FD_CLOEXEC set means the descriptor
    // closes on exec.
    const int flags = fcntl(fileno(file), F_GETFD);
    std::fclose(file);
    EXPECT_TRUE(flags & FD_CLOEXEC);
#endif
}

}  // namespace

namespace {

// Reads the whole file in 256-byte chunks. A file that cannot be opened yields an empty string,
// the same as an empty file.
std::string contentOf(const std::string& path)
{
    std::string text;
    if (FILE* file = platform::openFile(path, "rb")) {
        char buffer[256];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// A failed open ends only this helper through ASSERT_NE; the calling test keeps running.
void putContent(const std::string& path, const char* text)
{
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

TEST(FilesTest, FileBesideTheTargetReplacesItInOneStep)
{
    TempDir dir;
    const std::string target = platform::joinPath(dir.path(), "scene.zvs");
    // pathKind tells three cases apart: a path that is not there, a regular file, and anything
    // else, such as a directory. A path below a regular file counts as missing.
    EXPECT_EQ(platform::pathKind(target), platform::PathKind::Missing);
    putContent(target, "old");
    EXPECT_EQ(platform::pathKind(target), platform::PathKind::RegularFile);
    EXPECT_EQ(platform::pathKind(dir.path()), platform::PathKind::Other);
    EXPECT_EQ(platform::pathKind(platform::joinPath(target, "below-a-file")), platform::PathKind::Missing);

    // Two new files, each of its own name, both in the target's folder, each
    // open for writing.
    std::string first, second;
    // Both files are open at once and must get different names in the target's folder.
    FILE* firstFile = platform::createFileBeside(target, first);
    FILE* secondFile = platform::createFileBeside(target, second);
    ASSERT_NE(firstFile, nullptr);
    ASSERT_NE(secondFile, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::folderPrefix(first), platform::folderPrefix(target));
    EXPECT_EQ(contentOf(first), "");
    std::fputs("new", firstFile);
    // The stream is closed before replaceFile moves the file.
    EXPECT_EQ(std::fclose(firstFile), 0);
    EXPECT_EQ(std::fclose(secondFile), 0);
    // replaceFile moves first over the existing target, so the target now holds "new" and first's
    // name no longer exists.
    EXPECT_TRUE(platform::replaceFile(first, target));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(platform::pathKind(first), platform::PathKind::Missing);
    // The unused second file must be removed by name.
    EXPECT_TRUE(platform::removeRegularFile(second));

    // No file can be made in a missing folder.
    std::string none;
    // When the folder is missing, no stream is returned and the name output stays empty.
    EXPECT_EQ(platform::createFileBeside(platform::joinPath(dir.path(), "missing/scene.zvs"), none), nullptr);
    EXPECT_TRUE(none.empty());
}

#ifndef _WIN32
// A chain of links is followed to the file it ends at, a relative target from
// its link's folder, a dangling link to the path it names; a loop fails.
TEST(FilesTest, LinksResolveToTheFileTheyEndAt)
{
    TempDir dir;
    const std::string folder = platform::joinPath(dir.path(), "scenes");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    const std::string scene = platform::joinPath(folder, "scene.zvs");
    putContent(scene, "old");
    const std::string inner = platform::joinPath(folder, "inner.zvs");
    const std::string outer = platform::joinPath(dir.path(), "outer.zvs");
    const std::string dangling = platform::joinPath(dir.path(), "dangling.zvs");
    const std::string loop = platform::joinPath(dir.path(), "loop.zvs");
    // A relative target is read from the link's own folder, so inner names scenes/scene.zvs. outer
    // points at inner by absolute path, making a two-step chain.
    ASSERT_EQ(symlink("scene.zvs", inner.c_str()), 0);
    ASSERT_EQ(symlink(inner.c_str(), outer.c_str()), 0);
    // The dangling link's target lies in a folder that does not exist. It still resolves, relative
    // to dir, to the path it names.
    ASSERT_EQ(symlink("missing/new.zvs", dangling.c_str()), 0);
    // A link to its own name, which can never end at a file.
    ASSERT_EQ(symlink("loop.zvs", loop.c_str()), 0);
    // A regular file and a plain missing path both resolve to themselves with success.
    const std::pair<std::string, std::string> cases[] = {
        {scene, scene},
        {outer, platform::joinPath(folder, "scene.zvs")},
        {dangling, platform::joinPath(dir.path(), "missing/new.zvs")},
        {platform::joinPath(dir.path(), "absent.zvs"), platform::joinPath(dir.path(), "absent.zvs")},
    };
    for (const auto& c : cases) {
        std::string resolved;
        EXPECT_TRUE(platform::resolveLinks(c.first, resolved)) << c.first;
        EXPECT_EQ(resolved, c.second);
    }
    std::string resolved;
    // The loop fails, with errno set to ELOOP.
    EXPECT_FALSE(platform::resolveLinks(loop, resolved));
    EXPECT_EQ(errno, ELOOP);
}

// The new file is written and given the permission bits through the stream
// it was created with: a link put at its name afterwards leaves the file the
// link names as it was, and a read-only mode still lets the stream write.
TEST(FilesTest, TheNewFileIsWrittenAndGivenItsModeThroughItsOwnStream)
{
    TempDir dir;
    const std::string from = platform::joinPath(dir.path(), "from");
    const std::string kept = platform::joinPath(dir.path(), "kept");
    const std::string moved = platform::joinPath(dir.path(), "moved");
    putContent(from, "a");
    putContent(kept, "private");
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    // Each mode, including the read-only 0444, must end up exactly on the new file.
    for (mode_t mode : {0640u, 0444u, 0751u}) {
        ASSERT_EQ(chmod(from.c_str(), mode), 0);
        std::string created;
        FILE* file = platform::createFileBeside(from, created);
        ASSERT_NE(file, nullptr);
        // The created file is moved to moved while its stream stays open, and then a link to kept
        // takes its old name. From here on, anything acting by name reaches kept.
        ASSERT_EQ(rename(created.c_str(), moved.c_str()), 0);
        ASSERT_EQ(symlink(kept.c_str(), created.c_str()), 0);
        // Mode and group are applied through the open stream, so they land on moved. Because the
        // mode is set after the stream was opened, writing "new" still works under 0444.
        EXPECT_TRUE(platform::copyModeAndGroup(from, file));
        std::fputs("new", file);
        EXPECT_EQ(std::fclose(file), 0);
        struct stat status;
        ASSERT_EQ(stat(moved.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(contentOf(moved), "new");
        ASSERT_EQ(stat(kept.c_str(), &status), 0);
        // kept still has its 0600 mode and its text, so nothing went through the link.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(contentOf(kept), "private");
        // Removes the link at created's name; kept itself stays.
        ASSERT_EQ(unlink(created.c_str()), 0);
    }
    // A file created for its owner alone is so whatever the umask, until it
    // is given another mode.
    {
        // umask is cleared so it cannot narrow the mode, and it is restored right after the file
        // is made. The third argument asks for owner-only access, and the file must still be 0600.
        const mode_t umaskBefore = umask(0);
        std::string created;
        FILE* file = platform::createFileBeside(from, created, true);
        umask(umaskBefore);
        ASSERT_NE(file, nullptr);
        struct stat status;
        // The mode is read through the descriptor, not the name.
        ASSERT_EQ(fstat(fileno(file), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        std::fclose(file);
        ASSERT_EQ(unlink(created.c_str()), 0);
    }
    // Nothing to copy from a missing file.
    std::string created;
    FILE* file = platform::createFileBeside(from, created);
    ASSERT_NE(file, nullptr);
    // A missing source is not an error: copyModeAndGroup answers true with nothing to copy.
    EXPECT_TRUE(platform::copyModeAndGroup(platform::joinPath(dir.path(), "none"), file));
    std::fclose(file);
}
#endif

// The prefix runs up to and including the last separator. A bare name gives an empty prefix, and a
// trailing separator keeps the whole string.
TEST(FilesTest, FolderPrefixKeepsTheLastSeparator)
{
    EXPECT_EQ(platform::folderPrefix("scene.zvs"), "");
    EXPECT_EQ(platform::folderPrefix("/a/b/scene.zvs"), "/a/b/");
    EXPECT_EQ(platform::folderPrefix("/scene.zvs"), "/");
    EXPECT_EQ(platform::folderPrefix("a/"), "a/");
}

}  // namespace
