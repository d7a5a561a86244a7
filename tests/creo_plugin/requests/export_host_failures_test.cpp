// Every toolkit function the Export of the bundled gearbox calls, made to
// fail in turn with a failing status for every subject: the Export never
// misuses the host, leaves no host record behind and ends in one of its own
// ways, with no other file left beside the scene.
#include "request_test_support.h"

#include <set>

namespace {

using namespace requesttest;

const std::string kSettingsFile = "zelvane8_plugin_settings.xml";

// The host functions an Export of the gearbox calls when nothing fails, each
// once, in the order of their first call.
std::vector<std::string> functionsOfTheExport()
{
    WorkFolder folder;
    auto host = startGearboxSample("export");
    host->keepCallOrder(true);
    EXPECT_EQ(runExport(*host, folder / "gearbox.zvs"), kFinishedText);
    std::vector<std::string> functions;
    std::set<std::string> seen;
    for (const std::string& function : host->calls()) {
        if (seen.insert(function).second) {
            functions.push_back(function);
        }
    }
    return functions;
}

// A function that only gives a record back: when it fails the record stays
// with the host, which counts it as left though the plug-in did give it
// back, so the count of records left says nothing about the plug-in there.
bool onlyReleases(const std::string& function)
{
    const auto endsWith = [&](const std::string& end) {
        return function.size() > end.size() && function.compare(function.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith("Free") || endsWith("Release");
}

// The text of the Export's notice; empty without one or without its label.
std::string noticeText(const sim::CreoHost& host)
{
    const sim::Dialog* notice = host.lastDialog("ExportFinished");
    const sim::DialogComponent* label = notice ? notice->component("ExportFinishedLabel") : nullptr;
    return label ? label->attribute("text") : std::string();
}

// The host's errors but for the steps of the script that could not be
// taken (pressing a button the host would not add): the plug-in's misuse.
std::vector<std::string> misuse(const sim::CreoHost& host)
{
    std::vector<std::string> found;
    for (const std::string& error : host.errors()) {
        if (error.rfind("script: ", 0) != 0 && error.rfind("script line ", 0) != 0) {
            found.push_back(error);
        }
    }
    return found;
}

TEST(ExportHostFailures, EachToolkitFunctionFailingInTurnEndsTheGearboxExportCleanly)
{
    // A failure writes a scene that reads back (what the host would not
    // give is left out), except where it leaves nothing to write: no file
    // chosen, or no current model. No failing status makes the Export fail.
    const std::set<std::string> writesNothing = {"ProFileSave", "ProMdlCurrentGet"};
    const std::string earlier = "an earlier scene, kept byte for byte\n";
    const std::vector<std::string> functions = functionsOfTheExport();
    ASSERT_GT(functions.size(), 50u);
    for (const std::string& function : functions) {
        SCOPED_TRACE(function);
        WorkFolder folder;
        auto host = startGearboxSample("export");
        host->failFunction(function);
        const std::string path = folder / "gearbox.zvs";
        writeFile(path, earlier);
        host->script().answerSaveDialog(path);
        host->script().dialog("ExportFinished").press("ExportOk");
        testing::internal::CaptureStderr();
        EXPECT_EQ(host->runCommand("ZV8_Plugin_Export"), 0);
        testing::internal::GetCapturedStderr();  // what the plug-in reports of its failures

        const std::string told = noticeText(*host);
        EXPECT_TRUE(told.empty() || told == kFinishedText) << told;
        if (writesNothing.count(function) != 0) {
            EXPECT_EQ(readFile(path), earlier);
        } else {
            EXPECT_NO_THROW(scenereader::parseFile(path));
        }
        for (const std::string& entry : folder.entries()) {
            EXPECT_TRUE(entry == "gearbox.zvs" || entry == kSettingsFile) << entry;
        }
        host->terminate();
        EXPECT_EQ(misuse(*host), std::vector<std::string>());
        if (!onlyReleases(function)) {
            EXPECT_EQ(host->liveAllocations(), 0u);
        }
    }
}

}  // namespace
