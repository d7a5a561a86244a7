#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "temp_dir.h"

namespace {

TEST(FilesTest, OpenFileTakesUtf8PathsAndReportsSize) {
    TempDir dir;
    const std::string path = platform::joinPath(dir.path(), "gr\xC3\xBC\xC3\x9F" "e.txt");
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("hello", file);
    std::fclose(file);

    uint64_t size = 99;
    EXPECT_TRUE(platform::fileSize(path, size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(platform::isReadableFile(path));
    EXPECT_FALSE(platform::isDirectory(path));
}

TEST(FilesTest, MissingFilesAndDirectoriesAreNotReadableFiles) {
    TempDir dir;
    const std::string missing = platform::joinPath(dir.path(), "missing");
    uint64_t size = 7;
    EXPECT_FALSE(platform::fileSize(missing, size));
    EXPECT_EQ(size, 7u);
    EXPECT_FALSE(platform::isReadableFile(missing));
    EXPECT_FALSE(platform::isDirectory(missing));
    EXPECT_EQ(platform::openFile(missing, "r"), nullptr);

    // A directory opens for reading on POSIX; here it must not count as a file.
    EXPECT_TRUE(platform::isDirectory(dir.path()));
    EXPECT_FALSE(platform::isReadableFile(dir.path()));
    EXPECT_FALSE(platform::fileSize(dir.path(), size));
}

TEST(FilesTest, SizeOfSparseFileBeyondFourGiB) {
    TempDir dir;
    const std::string path = platform::joinPath(dir.path(), "big");
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const uint64_t big = (uint64_t(1) << 32) + 3;
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(big)), 0);
    uint64_t size = 0;
    EXPECT_TRUE(platform::fileSize(path, size));
    EXPECT_EQ(size, big);
}

TEST(FilesTest, JoinPathAlwaysInsertsOneSeparator) {
    EXPECT_EQ(platform::joinPath("a", "b"), "a/b");
    EXPECT_EQ(platform::joinPath("a/", "b"), "a//b");
    EXPECT_EQ(platform::joinPath("", "b"), "/b");
    EXPECT_EQ(platform::joinPath(std::wstring(L"dir\\"), std::wstring(L"x.log")), L"dir\\/x.log");
}

TEST(FilesTest, AbsolutePaths) {
    EXPECT_TRUE(platform::isAbsolutePath("/bin/true"));
    EXPECT_FALSE(platform::isAbsolutePath("bin/true"));
    EXPECT_FALSE(platform::isAbsolutePath("./true"));
    EXPECT_FALSE(platform::isAbsolutePath(""));
}

TEST(FilesTest, OpenedFilesAreNotInherited) {
    TempDir dir;
    FILE* file = platform::openFile(platform::joinPath(dir.path(), "f"), "w");
    ASSERT_NE(file, nullptr);
    const int flags = fcntl(fileno(file), F_GETFD);
    std::fclose(file);
    EXPECT_TRUE(flags & FD_CLOEXEC);
}

}  // namespace

namespace {

std::string contentOf(const std::string& path) {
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

void putContent(const std::string& path, const char* text) {
    FILE* file = platform::openFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

TEST(FilesTest, FileBesideTheTargetReplacesItInOneStep) {
    TempDir dir;
    const std::string target = platform::joinPath(dir.path(), "scene.zvs");
    EXPECT_EQ(platform::pathKind(target), platform::PathKind::Missing);
    putContent(target, "old");
    EXPECT_EQ(platform::pathKind(target), platform::PathKind::RegularFile);
    EXPECT_EQ(platform::pathKind(dir.path()), platform::PathKind::Other);
    EXPECT_EQ(platform::pathKind(platform::joinPath(target, "below-a-file")), platform::PathKind::Missing);

    // Two new files, each of its own name, both in the target's folder.
    std::string first, second;
    ASSERT_TRUE(platform::createFileBeside(target, first));
    ASSERT_TRUE(platform::createFileBeside(target, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::folderPrefix(first), platform::folderPrefix(target));
    EXPECT_EQ(contentOf(first), "");
    putContent(first, "new");
    EXPECT_TRUE(platform::replaceFile(first, target));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(platform::pathKind(first), platform::PathKind::Missing);
    EXPECT_TRUE(platform::removeRegularFile(second));

    // No file can be made in a missing folder.
    std::string none;
    EXPECT_FALSE(platform::createFileBeside(platform::joinPath(dir.path(), "missing/scene.zvs"), none));
    EXPECT_TRUE(none.empty());
}

TEST(FilesTest, FolderPrefixKeepsTheLastSeparator) {
    EXPECT_EQ(platform::folderPrefix("scene.zvs"), "");
    EXPECT_EQ(platform::folderPrefix("/a/b/scene.zvs"), "/a/b/");
    EXPECT_EQ(platform::folderPrefix("/scene.zvs"), "/");
    EXPECT_EQ(platform::folderPrefix("a/"), "a/");
}

}  // namespace
