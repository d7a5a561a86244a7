// The scene-file source: the file's first bytes, the file names it accepts,
// standard output for "-", and how open, write and close failures surface.
#include "LightFileFactory.h"
#include "checked_close.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/temporary_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string kStart = "//---tarnix:dal:7---\n"
                           "//---import:dal:1---\n"
                           "//---id:1---\n"
                           "// This is a Zelvane scene file\n"
                           "\n"
                           "#print \"Zelvane SceneApi oo 10.2.23  (built Mon Nov 11 11:29:17 2019)\"\n"
                           "version 9\n"
                           "\n";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SceneFileSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = platform::makeTemporaryFolder("scene_source_");
        ASSERT_FALSE(folder.empty());
        dir = fs::u8path(folder);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(SceneFileSourceTest, FileStartsWithHeaderBannerAndVersion)
{
    const fs::path path = dir / "scene.zvs";
    {
        tnx::LightFileFactory source(path.u8string());
        tnx::tnxSceneapi_oo client(source);
        client.beginGroup("model");
        client.endGroup();
        source.closeScene();
    }
    EXPECT_EQ(readFile(path), kStart + "\ngroup \"model\" {\n}\n");

    const scenereader::Scene scene = scenereader::parseFile(path.u8string());
    EXPECT_EQ(scene.header(), (std::vector<std::string>{"//---tarnix:dal:7---", "//---import:dal:1---", "//---id:1---",
                                                        "// This is a Zelvane scene file"}));
    EXPECT_EQ(scene.messages(),
              (std::vector<std::string>{"Zelvane SceneApi oo 10.2.23  (built Mon Nov 11 11:29:17 2019)"}));
    EXPECT_EQ(scene.version(), 9);
    EXPECT_NE(scene.findGroup("model"), nullptr);
}

// On a stream already open the source writes the same bytes and closes it; a
// null stream fails as a file that does not open, under the name given.
TEST_F(SceneFileSourceTest, AnOpenStreamIsWrittenAsANamedFileIs)
{
    const fs::path path = dir / "opened.zvs";
    {
        tnx::LightFileFactory source(tnx::openUtf8File(path.u8string(), "wb+"), "scene.zvs");
        tnx::tnxSceneapi_oo client(source);
        client.beginGroup("model");
        client.endGroup();
        source.closeScene();
    }
    EXPECT_EQ(readFile(path), kStart + "\ngroup \"model\" {\n}\n");
    try {
        tnx::LightFileFactory source(nullptr, "scene.zvs");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "could not open file: \"scene.zvs\"");
    }
}

TEST_F(SceneFileSourceTest, ExistingFileIsEmptiedAndDestructorCloses)
{
    const fs::path path = dir / "old.zvs";
    std::ofstream(path) << std::string(10000, 'x');
    {
        tnx::LightFileFactory source(path.u8string());
        tnx::tnxSceneapi_oo client(source);
    }
    EXPECT_EQ(readFile(path), kStart);
}

TEST_F(SceneFileSourceTest, OpenSceneUntilClosedThenNull)
{
    tnx::LightFileFactory source((dir / "a.zvs").u8string());
    tnxScene_api* writer = source.openScene();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(source.openScene(), writer);
    source.closeScene();
    EXPECT_EQ(source.openScene(), nullptr);
    EXPECT_NO_THROW(source.closeScene());
    // A client on a closed source stays unattached.
    tnx::tnxSceneapi_oo client(source);
    EXPECT_EQ(client.sceneInterface(), nullptr);
}

TEST_F(SceneFileSourceTest, NamesBeyondAsciiAndNamesStartingWithDash)
{
    // UTF-8 text names the file with those characters.
    const std::string utf8Name = "Gr\xC3\xBC\xC3\x9F"
                                 "e \xE2\x82\xAC.zvs";
    {
        tnx::LightFileFactory source((dir / fs::u8path(utf8Name)).u8string());
    }
    EXPECT_EQ(readFile(dir / fs::u8path(utf8Name)).size(), 0u)
        << "the file exists and holds no header before writePreamble";
    EXPECT_TRUE(fs::exists(dir / fs::u8path(u8"Grüße €.zvs")));

    // Only the name "-" alone means standard output.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    {
        tnx::LightFileFactory source("-x");
        tnx::tnxSceneapi_oo client(source);
    }
    fs::current_path(before);
    EXPECT_EQ(readFile(dir / "-x"), kStart);
}

TEST_F(SceneFileSourceTest, OpenFailureNamesTheFile)
{
    struct Case {
        std::string name;
        std::string message;
    };
    const std::string missing = (dir / "no such folder" / "x.zvs").u8string();
    const Case cases[] = {
        {"", "could not open file: \"\""},
        {missing, "could not open file: \"" + missing + "\""},
        {dir.u8string(), "could not open file: \"" + dir.u8string() + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        try {
            tnx::LightFileFactory source(c.name);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("opening file: ", 0), 0u);
    }
}

// Write and close failures come from /dev/full, a device that takes the open
// and refuses every write; Windows has no such device.
#ifndef _WIN32
TEST(SceneFileSourceFailures, FailedWriteOrCloseThrowsFromCloseScene)
{
    // /dev/full takes the open but refuses every write.
    tnx::LightFileFactory source("/dev/full");
    tnx::tnxSceneapi_oo client(source);
    testing::internal::CaptureStderr();
    try {
        source.closeScene();
        FAIL() << "a lost write passed for success";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "could not close file");
    }
    // The capture flushes every open stream, so here the write already failed
    // before the close and only the stream's error indicator remembers it.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("closing file: ", 0), 0u);
    // The source is closed all the same.
    EXPECT_EQ(source.openScene(), nullptr);
    EXPECT_NO_THROW(source.closeScene());
}

TEST(SceneFileSourceFailures, DestructorReportsButNeverThrows)
{
    static_assert(std::is_nothrow_destructible<tnx::LightFileFactory>::value, "");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW({
        tnx::LightFileFactory source("/dev/full");
        tnx::tnxSceneapi_oo client(source);
    });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("closing file: "), std::string::npos);
}

TEST(CheckedClose, ReportsAnEarlierFailedWriteThatLeftNothingToFlush)
{
    char path[] = "/tmp/checked_close_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);

    FILE* good = fopen(path, "w");
    ASSERT_NE(good, nullptr);
    fputs("data", good);
    EXPECT_EQ(tnx::closeChecked(good), 0);

    // Reading a stream open only for writing sets its error indicator; the
    // close itself then succeeds, and only the indicator tells.
    FILE* failed = fopen(path, "w");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(fgetc(failed), EOF);
    ASSERT_TRUE(ferror(failed));
    EXPECT_EQ(tnx::closeChecked(failed), EIO);

    FILE* full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    fputs("data", full);
    EXPECT_EQ(tnx::closeChecked(full), ENOSPC);
    unlink(path);
}

#endif

// The name "-" takes over standard output, so it runs in a child process
// whose standard output and error are files (forked; Windows has no fork).
#ifndef _WIN32
TEST_F(SceneFileSourceTest, DashWritesToStandardOutputAndMovesLaterOutputToStandardError)
{
    const fs::path outPath = dir / "stdout";
    const fs::path errPath = dir / "stderr";
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(3);
        }
        printf("before\n");  // still buffered when the source is built
        try {
            {
                tnx::LightFileFactory source("-");
                tnx::tnxSceneapi_oo client(source);
                printf("during\n");
                fflush(stdout);
                client.beginGroup("g");
                client.endGroup();
                source.closeScene();
            }
            printf("after\n");
            fflush(stdout);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(outPath), "before\n" + kStart + "\ngroup \"g\" {\n}\n");
    EXPECT_EQ(readFile(errPath), "during\nafter\n");
}

#endif

}  // namespace
