/*
 * Covers the temporary-folder helpers and platform::MemoryStream. makeTemporaryFolder makes
 * distinct folders named by a prefix under temporaryFolder(), and removeFolderTree deletes them
 * with nested contents. userTemporaryFolder returns one stable path whether or not it creates the
 * folder, and MemoryStream shows what was written to its FILE* while the stream stays open.
 */
#include "platform/temporary_folder.h"

#include "platform/files.h"
#include "platform/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(TemporaryFolderTest, FreshFoldersAreDistinctAndRemovedWhole)
{
    const std::string base = platform::temporaryFolder();
    ASSERT_FALSE(base.empty());
    EXPECT_TRUE(platform::isDirectory(base));
    const std::string a = platform::makeTemporaryFolder("zv_tmp_test_");
    const std::string b = platform::makeTemporaryFolder("zv_tmp_test_");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    // rfind with position 0 tests for a prefix: a must start with the base folder joined with the
    // prefix.
    EXPECT_EQ(a.rfind(platform::joinPath(base, "zv_tmp_test_"), 0), 0u) << a;
    EXPECT_TRUE(platform::isDirectory(a));
    const std::string inner = platform::joinPath(a, "inner");
    std::filesystem::create_directory(std::filesystem::u8path(inner));
    std::ofstream(std::filesystem::u8path(platform::joinPath(inner, "file"))) << "x";
    // The nested folder and its file must go too, not only an empty folder.
    EXPECT_TRUE(platform::removeFolderTree(a));
    EXPECT_FALSE(platform::isDirectory(a));
    EXPECT_TRUE(platform::removeFolderTree(b));
    // An empty path is refused instead of removing anything.
    EXPECT_FALSE(platform::removeFolderTree(""));
}

TEST(TemporaryFolderTest, UserFolderIsMadeOnceAndFoundAgain)
{
    const std::string name = "zv_user_folder_test";
    const std::string folder = platform::userTemporaryFolder(name, true);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(platform::isDirectory(folder));
    EXPECT_EQ(platform::userTemporaryFolder(name, false), folder);
    EXPECT_TRUE(platform::removeFolderTree(folder));
    // Missing and not to be made: its path, nothing created.
    EXPECT_EQ(platform::userTemporaryFolder(name, false), folder);
    EXPECT_FALSE(platform::isDirectory(folder));
}

TEST(MemoryStreamTest, ContentsWhileTheStreamStaysOpen)
{
    platform::MemoryStream stream;
    ASSERT_NE(stream.file(), nullptr);
    EXPECT_EQ(stream.contents(), "");
    std::fputs("one\n", stream.file());
    EXPECT_EQ(stream.contents(), "one\n");
    // Binary bytes stay as they are, and writing goes on at the end.
    std::fwrite("\0\r\n\xFF", 1, 4, stream.file());
    // The length 8 keeps the embedded zero byte in the expected string.
    EXPECT_EQ(stream.contents(), std::string("one\n\0\r\n\xFF", 8));
}

}  // namespace
