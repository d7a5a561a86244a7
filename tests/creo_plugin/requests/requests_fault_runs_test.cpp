// Fault runs through the simulated host: Export onto a full disk, into a
// read-only folder and over a good scene file whose new write fails part-way;
// a settings file that cannot be written. Each failure is told (Export) and
// an earlier file is never lost.
// Fault runs need fork and, for the full set, Linux mount namespaces.
#ifndef _WIN32
#include "fault_run.h"
#include "request_test_support.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

using namespace requesttest;

bool isCharacterDevice(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A good scene at path, from a first Export that succeeds; its bytes.
std::string exportGoodScene(sim::CreoHost& host, const std::string& path, faultrun::Checks& check)
{
    check(runExport(host, path) == kFinishedText, "the first export finishes");
    const std::string bytes = readFile(path);
    check(bytes.find("group \"bracket\"") != std::string::npos, "the first export wrote the model");
    return bytes;
}

// The fixture's part with many more saved views: a scene larger than the
// part's, which does not fit where the smaller one stood.
std::string partWithManyViews()
{
    std::string xml = PartFixture().xml();
    std::string views;
    for (int i = 0; i < 200; ++i) {
        views += "<saved_view name=\"VIEW" + std::to_string(i) + "\" matrix=\"1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1\"/>";
    }
    xml.insert(xml.find("</model>"), views);
    return xml;
}

// A second Export of the same path, of a larger scene, after `breakFolder`
// broke the folder: the failure is shown, the earlier scene is unchanged and
// nothing else is left.
int exportOverGoodScene(const std::string& disk, const std::function<bool()>& breakFolder)
{
    faultrun::Checks check;
    auto host = startHost(PartFixture().xml());
    const std::string path = disk + "/bracket.zvs";
    const std::string earlier = exportGoodScene(*host, path, check);
    if (!check(breakFolder(), "the folder could be broken")) {
        return faultrun::kFailed;
    }
    host->loadModelText(partWithManyViews());
    const std::vector<std::string> before = entriesOf(disk);
    check(runExport(*host, path) == kFailedText, "the second export is told as failed");
    check(readFile(path) == earlier, "the earlier scene is unchanged");
    check(entriesOf(disk) == before, "no other file is left in the folder");
    check(host->errors().empty(), "no host errors");
    return check.exitCode();
}

TEST(ExportFaultRun, FullDiskIsToldAndKeepsTheEarlierScene)
{
    WorkFolder folder;
    const std::string disk = folder / "disk";
    std::filesystem::create_directory(disk);
    const int result = faultrun::inChildOnSmallFileSystem(
        disk, [&] { return exportOverGoodScene(disk, [&] { return faultrun::fillUp(disk); }); });
    if (result != faultrun::kNoMount) {
        EXPECT_EQ(result, faultrun::kPassed);
        return;
    }
    // Without a file system of its own: a device on which every write fails.
    if (!isCharacterDevice("/dev/full")) {
        GTEST_SKIP() << "no file system can be mounted here and there is no /dev/full";
    }
    auto host = startHost(PartFixture().xml());
    EXPECT_EQ(runExport(*host, "/dev/full"), kFailedText);
    EXPECT_TRUE(isCharacterDevice("/dev/full"));
    EXPECT_TRUE(host->errors().empty());
}

TEST(ExportFaultRun, ReadOnlyFolderIsToldAndKeepsTheEarlierScene)
{
    WorkFolder folder;
    const std::string disk = folder / "read-only";
    std::filesystem::create_directory(disk);
    if (geteuid() != 0) {
        // Folder permissions hold for everyone but root.
        const int result = faultrun::inChild(
            [&] { return exportOverGoodScene(disk, [&] { return chmod(disk.c_str(), 0555) == 0; }); });
        chmod(disk.c_str(), 0755);
        EXPECT_EQ(result, faultrun::kPassed);
        return;
    }
    const int result = faultrun::inChildOnSmallFileSystem(
        disk, [&] { return exportOverGoodScene(disk, [&] { return faultrun::remountReadOnly(disk); }); });
    if (result == faultrun::kNoMount) {
        GTEST_SKIP() << "root, and no file system can be mounted here to make read-only";
    }
    EXPECT_EQ(result, faultrun::kPassed);
}

TEST(ExportFaultRun, WriteThatFailsPartWayOverAGoodSceneKeepsIt)
{
    WorkFolder folder;
    const std::string disk = folder / "limited";
    std::filesystem::create_directory(disk);
    // The file size limit holds for the whole process, hence the child.
    const int result = faultrun::inChild([&] {
        return exportOverGoodScene(disk, [] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 4096;
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
    });
    EXPECT_EQ(result, faultrun::kPassed);
}

// The Manual command saves the settings; when that fails nothing is shown,
// the old file stays whole and the value lives on in memory: the next save
// that can be written (the Export command's) carries it.
int manualSelectionWithUnwritableSettings(const std::string& disk, const std::function<bool()>& breakFolder,
                                          const std::function<bool()>& mendFolder)
{
    faultrun::Checks check;
    std::filesystem::current_path(disk);
    const std::string settings = "zelvane8_plugin_settings.xml";
    const std::string old =
        "<zelvane8_plugin_settings><selectionMode>automatic</selectionMode></zelvane8_plugin_settings>";
    writeFile(settings, old);
    auto host = startHost(PartFixture().xml());
    if (!check(breakFolder(), "the folder could be broken")) {
        return faultrun::kFailed;
    }
    const std::vector<std::string> before = entriesOf(disk);
    check(host->runCommand("ZV8_Manual_Selection") == 0, "the command ends normally");
    check(readFile(settings) == old, "the old settings file is unchanged");
    check(entriesOf(disk) == before, "no other file is left in the folder");
    check(host->errors().empty() && host->dialogs().empty(), "nothing is shown");
    if (!check(mendFolder(), "the folder could be mended")) {
        return faultrun::kFailed;
    }
    check(runExport(*host, disk + "/bracket.zvs") == kFinishedText, "the export finishes");
    check(readFile(settings).find("<selectionMode>manual</selectionMode>") != std::string::npos,
          "the next save carries the value kept in memory");
    return check.exitCode();
}

TEST(SettingsFaultRun, SettingsFileThatCannotBeWrittenStaysWholeAndTheValueStaysInMemory)
{
    WorkFolder folder;
    const std::string disk = folder / "work";
    std::filesystem::create_directory(disk);
    if (geteuid() != 0) {
        const int result = faultrun::inChild([&] {
            return manualSelectionWithUnwritableSettings(
                disk, [&] { return chmod(disk.c_str(), 0555) == 0; }, [&] { return chmod(disk.c_str(), 0755) == 0; });
        });
        chmod(disk.c_str(), 0755);
        EXPECT_EQ(result, faultrun::kPassed);
        return;
    }
    const int result = faultrun::inChildOnSmallFileSystem(disk, [&] {
        return manualSelectionWithUnwritableSettings(
            disk, [&] { return faultrun::fillUp(disk); }, [&] { return std::remove((disk + "/filler").c_str()) == 0; });
    });
    if (result == faultrun::kNoMount) {
        GTEST_SKIP() << "root, and no file system can be mounted here to fill up";
    }
    EXPECT_EQ(result, faultrun::kPassed);
}

}  // namespace

#endif  // _WIN32
