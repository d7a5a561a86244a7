// The Export command and request through the simulated host: the scene file
// it writes (read back), its early ends, and how a scene file that cannot be
// written is reported and removed.
#include "request_test_support.h"

#ifndef _WIN32
#include "fault_run.h"

#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <csignal>
#include <cstdlib>

namespace {

using namespace requesttest;

TEST(ExportRequest, WritesTheOptionsInTextThenTheModelGroupWithItsCameras)
{
    WorkFolder folder;
    writeFile("zelvane8_plugin_settings.xml",
              "<zelvane8_plugin_settings><upAxis>2</upAxis></zelvane8_plugin_settings>");
    auto host = startHost(PartFixture().xml());
    const std::string path = folder / "bracket.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    EXPECT_TRUE(host->errors().empty());

    const scenereader::Scene scene = scenereader::parseFile(path);
    EXPECT_EQ(scene.version(), 9);
    EXPECT_EQ(importOptions(scene), expectedOptions(2, "1000", true, true, true));

    // The options block, then the model's group and nothing else.
    const scenereader::Node& root = scene.root();
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].kind, "load");
    EXPECT_EQ(root.children[1].kind, "group");
    const scenereader::Node& group = root.children[1];
    EXPECT_EQ(group.name, "bracket");
    EXPECT_FALSE(group.flags().has_value());  // only the live link marks the top group
    EXPECT_EQ(cameraNames(group), (std::vector<std::string>{"Current Creo camera", "FRONT", "TOP"}));
    EXPECT_EQ(group.children.size(), 3u);

    // The options block is written before the switch of the write options,
    // without indentation; after it the group's content is indented (and
    // arrays would go as binary blocks).
    const std::string text = readFile(path);
    EXPECT_NE(text.find("\n\"import_mode\" on,\n"), std::string::npos);
    EXPECT_NE(text.find("\n camera \"Current Creo camera\" {\n"), std::string::npos);

    // The chosen path is kept in the settings file.
    EXPECT_NE(readFile("zelvane8_plugin_settings.xml").find("<exportPath>" + path + "</exportPath>"),
              std::string::npos);
}

TEST(ExportRequest, EveryModeWritesTheCamerasInsideTheModelGroup)
{
    struct Case {
        const char* type;
        int mode;
    };
    const Case cases[] = {{"part", 1}, {"part", 2}, {"assembly", 5}, {"part", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " in mode " + std::to_string(c.mode));
        WorkFolder folder;
        PartFixture model;
        model.type = c.type;
        model.mode = c.mode;
        auto host = startHost(model.xml());
        const std::string path = folder / "model.zvs";
        EXPECT_EQ(runExport(*host, path), kFinishedText);
        const scenereader::Scene scene = scenereader::parseFile(path);
        const scenereader::Node* group = scene.findGroup("bracket");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(cameraNames(*group), (std::vector<std::string>{"Current Creo camera", "FRONT", "TOP"}));
        EXPECT_TRUE(host->errors().empty());
    }
}

TEST(ExportRequest, MeterScaleFollowsTheModelsLengthUnit)
{
    struct Case {
        const char* unit;  // empty: the host cannot give the unit
        float factor;
    };
    const Case cases[] = {
        {"cm", 100.0f},   {"ft", 3.2808399f}, {"in", 39.370079f}, {"mm", 1000.0f}, {"mil", 39370.078f},
        {"micron", 1e6f}, {"m", 1.0f},        {"km", 1.0f},       {"MM", 1.0f},  // names compare case-sensitively
        {"", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("unit \"") + c.unit + "\"");
        WorkFolder folder;
        PartFixture part;
        part.unit = c.unit;
        auto host = startHost(part.xml());
        const std::string path = folder / "unit.zvs";
        EXPECT_EQ(runExport(*host, path), kFinishedText);
        const scenereader::Scene scene = scenereader::parseFile(path);
        EXPECT_EQ(importOptions(scene), expectedOptions(1, numberText(c.factor), true, true, true));
    }
}

TEST(ExportRequest, EndsWithoutWritingWhenNoModelIsCurrentOrNoPathWasChosen)
{
    struct Case {
        const char* what;
        bool modelCurrent;
        bool emptyPath;
    };
    const Case cases[] = {
        {"no current model", false, false},
        {"empty path", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        PartFixture part;
        part.current = c.modelCurrent;
        auto host = startHost(part.xml());
        const std::string path = c.emptyPath ? std::string() : folder / "nothing.zvs";
        // The finishing dialog comes all the same, and the settings are saved.
        EXPECT_EQ(runExport(*host, path), kFinishedText);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"zelvane8_plugin_settings.xml"});
        EXPECT_NE(readFile("zelvane8_plugin_settings.xml").find(c.emptyPath ? "<exportPath></exportPath>" : path),
                  std::string::npos);
    }
}

TEST(ExportRequest, OpensTheSceneFileUnderThePathTheUserChose)
{
    WorkFolder folder;
    auto host = startHost(PartFixture().xml());
    const std::string path = folder / "Zeichnung \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80.zvs";
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    ASSERT_TRUE(exists(path));
    EXPECT_NE(scenereader::parseFile(path).findGroup("bracket"), nullptr);
}

#ifndef _WIN32
// A path whose 8-bit form needs 1024 bytes, though it fits the host's path
// field and would open here: four folders and a file, 51 four-byte
// characters each.
std::string overlongRelativePath(WorkFolder& folder)
{
    std::string component;
    for (int i = 0; i < 51; ++i) {
        component += "\xF0\x9F\x98\x80";
    }
    std::string path;
    for (int level = 0; level < 4; ++level) {
        path += component;
        std::filesystem::create_directory(folder / path);
        path += "/";
    }
    return path + component;
}
#endif

TEST(ExportRequest, SceneFileThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    struct Case {
        const char* what;
        std::string path;
        bool keeps;  // the path names something that must survive
    };
    WorkFolder folder;
    std::filesystem::create_directory(folder / "a folder");
    std::vector<Case> cases = {
        {"missing folder", folder / "missing/bracket.zvs", false},
        {"a folder", folder / "a folder", true},
    };
#ifndef _WIN32
    // On Windows a wide character is a UTF-16 unit, which takes at most three
    // bytes of UTF-8: a path that fits the host's path never needs 1024.
    cases.push_back({"path too long", overlongRelativePath(folder), false});
#endif
#ifndef _WIN32
    struct stat status;
    if (stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode)) {
        cases.push_back({"writes fail", "/dev/full", true});  // a device is never removed
    }
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = startHost(PartFixture().xml());
        EXPECT_EQ(runExport(*host, c.path), kFailedText);
        EXPECT_EQ(exists(c.path), c.keeps);
        EXPECT_TRUE(host->errors().empty());
        // The chosen path is saved all the same.
        EXPECT_TRUE(exists("zelvane8_plugin_settings.xml"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
}

#ifndef _WIN32
int failuresSoFar()
{
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result.total_part_count(); ++i) {
        failures += result.GetTestPartResult(i).failed() ? 1 : 0;
    }
    return failures;
}

// Runs the checks (expectations, told on the child's output) in a child
// process, as the plain user when asked; the child's exit code says whether
// they held.
int checkInChild(bool asPlainUser, const std::function<void()>& checks)
{
    return faultrun::inChild([&] {
        if (asPlainUser && !faultrun::becomePlainUser()) {
            return faultrun::kNoPlainUser;
        }
        const int before = failuresSoFar();
        checks();
        return failuresSoFar() == before ? faultrun::kPassed : faultrun::kFailed;
    });
}
#endif

// A scene file the user could not open for writing is refused, as when the
// scene was written into it: the failure dialog, the file and its folder as
// they were. Root may write any file, so there the Export runs as the plain
// user, in a folder that anyone may write in.
TEST(ExportRequest, ASceneFileTheUserMayNotWriteIsRefusedAndKeptAsItWas)
{
    struct Case {
        const char* what;
        int mode;           // the read-only attribute on Windows without a write bit
        bool anotherUsers;  // else the exporting user's own
    };
    std::vector<Case> cases = {{"read-only", 0444, false}};
#ifndef _WIN32
    cases.push_back({"another user's, in a folder the user may write in", 0644, true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        const std::string path = folder / "bracket.zvs";
        writeFile(path, "an earlier scene\n");
        std::filesystem::permissions(std::filesystem::u8path(path), static_cast<std::filesystem::perms>(c.mode));
        auto host = startHost(PartFixture().xml());
        const auto exportIsRefused = [&] {
            EXPECT_EQ(runExport(*host, path), kFailedText);
            EXPECT_EQ(readFile(path), "an earlier scene\n");
            EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bracket.zvs", "zelvane8_plugin_settings.xml"}));
            EXPECT_TRUE(host->errors().empty());
        };
#ifdef _WIN32
        exportIsRefused();
        // Windows removes no read-only file.
        std::filesystem::permissions(std::filesystem::u8path(path), std::filesystem::perms::owner_all);
#else
        const bool root = geteuid() == 0;
        if (c.anotherUsers && !root) {
            GTEST_SKIP() << "only root can give the file another owner";
        }
        ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
        if (root && !c.anotherUsers) {
            ASSERT_EQ(chown(path.c_str(), faultrun::kPlainUser, faultrun::kPlainUser), 0);
        }
        const int result = checkInChild(true, exportIsRefused);
        if (result == faultrun::kNoPlainUser) {
            GTEST_SKIP() << "root, and the plain user cannot be taken on here";
        }
        EXPECT_EQ(result, faultrun::kPassed);
#endif
    }
}

// A scene file with a second name (a hard link): the chosen path gets the new
// scene, the other name keeps the earlier one.
TEST(ExportRequest, AHardLinkedSceneIsReplacedAtTheChosenPathOnly)
{
    WorkFolder folder;
    const std::string path = folder / "bracket.zvs";
    const std::string other = folder / "other.zvs";
    writeFile(path, "an earlier scene\n");
    std::filesystem::create_hard_link(std::filesystem::u8path(path), std::filesystem::u8path(other));
    auto host = startHost(PartFixture().xml());
    EXPECT_EQ(runExport(*host, path), kFinishedText);
    EXPECT_NE(scenereader::parseFile(path).findGroup("bracket"), nullptr);
    EXPECT_EQ(readFile(other), "an earlier scene\n");
}

#ifndef _WIN32
// The new scene keeps the group of the one it replaces, with its mode, where
// the user may give it that group; where not, the Export succeeds all the
// same and the file has the user's own group.
TEST(ExportRequest, TheNewSceneKeepsTheGroupOfTheOneItReplacesWhereTheUserMay)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file a group its owner is not in";
    }
    constexpr gid_t kOtherGroup = 4242;  // neither root's nor the plain user's
    struct Case {
        const char* what;
        bool asPlainUser;
        gid_t group;  // the new scene's
    };
    const Case cases[] = {
        {"root, who may give any group", false, kOtherGroup},
        {"the plain user, outside the group", true, faultrun::kPlainUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
        const std::string path = folder / "bracket.zvs";
        writeFile(path, "an earlier scene\n");
        ASSERT_EQ(chown(path.c_str(), c.asPlainUser ? faultrun::kPlainUser : 0, kOtherGroup), 0);
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        auto host = startHost(PartFixture().xml());
        const int result = checkInChild(c.asPlainUser, [&] {
            EXPECT_EQ(runExport(*host, path), kFinishedText);
            struct stat status;
            ASSERT_EQ(stat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, 0640u);
            EXPECT_EQ(status.st_gid, c.group);
        });
        if (result == faultrun::kNoPlainUser) {
            GTEST_SKIP() << "root, and the plain user cannot be taken on here";
        }
        EXPECT_EQ(result, faultrun::kPassed);
    }
}

// Export to a symbolic link writes beside the file the link ends at and moves
// the new file over it: the link stays a link. An earlier scene there keeps
// its mode, and a failed export leaves link and file as they were, also when
// the folder the link names refuses a new file.
TEST(ExportRequest, ASymbolicLinkStaysAndTheFileItNamesIsReplaced)
{
    WorkFolder folder;
    std::filesystem::create_directory(folder / "scenes");
    const std::string scene = folder / "scenes/bracket.zvs";
    const std::string link = folder / "bracket.zvs";
    writeFile(scene, "an earlier scene\n");
    ASSERT_EQ(chmod(scene.c_str(), 0604), 0);
    std::filesystem::create_symlink("scenes/bracket.zvs", link);

    // The part with one plane, whose surface visit can raise.
    std::string xml = PartFixture().xml();
    xml.replace(xml.find("</model>"), 0,
                "<feature id='1' type='917'/><surface id='1' feature='1' shape='plane' origin='0 0 0' "
                "u_axis='1 0 0' v_axis='0 1 0' u_range='0 1' v_range='0 1'/>");
    auto host = startHost(xml);
    EXPECT_EQ(runExport(*host, link), kFinishedText);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "scenes/bracket.zvs");
    EXPECT_NE(scenereader::parseFile(scene).findGroup("bracket"), nullptr);
    struct stat status;
    ASSERT_EQ(stat(scene.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);  // the mode of the scene it replaced
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"bracket.zvs", "scenes", "zelvane8_plugin_settings.xml"}));

    // A failure while writing keeps the file the link names byte for byte.
    const std::string written = readFile(scene);
    host->throwInsideCallbacks("ProSurfaceIdGet");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runExport(*host, link), kFailedText);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(scene), written);

    // A dangling link into a missing folder: nothing can be made there.
    const std::string dangling = folder / "dangling.zvs";
    std::filesystem::create_symlink("missing/bracket.zvs", dangling);
    auto second = startHost(PartFixture().xml());
    EXPECT_EQ(runExport(*second, dangling), kFailedText);
    EXPECT_EQ(std::filesystem::read_symlink(dangling), "missing/bracket.zvs");
    EXPECT_FALSE(exists(folder / "missing"));
}

// A dangling link to a file that does not exist yet: the file is made where
// the link points, with the default mode, and the link stays.
TEST(ExportRequest, ADanglingLinkGetsItsFile)
{
    WorkFolder folder;
    const std::string link = folder / "bracket.zvs";
    std::filesystem::create_symlink("new.zvs", link);
    auto host = startHost(PartFixture().xml());
    EXPECT_EQ(runExport(*host, link), kFinishedText);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(scenereader::parseFile(folder / "new.zvs").findGroup("bracket"), nullptr);
}
#endif

// The file size limit (setrlimit) is POSIX's; Windows has none.
#ifndef _WIN32
// A regular file whose writes fail part-way (the file size limit): the
// partial scene is removed and the failure shown. Runs in a child process,
// since the limit holds for the whole process; the exit code tells what held.
void exportWithFileSizeLimit(const std::string& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = 512;
    setrlimit(RLIMIT_FSIZE, &limit);
    auto host = startHost(PartFixture().xml());
    const bool failed = runExport(*host, path) == kFailedText;
    const bool removed = !exists(path);
    std::_Exit(failed && removed ? 0 : (failed ? 2 : 3));
}

TEST(ExportRequestDeathTest, SceneFileWhoseWritesFailIsRemoved)
{
    WorkFolder folder;
    EXPECT_EXIT(exportWithFileSizeLimit(folder / "limited.zvs"), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
