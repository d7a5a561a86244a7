// The host kit: start-up steps and their codes, the trampolines' lookup,
// argument order and missing-function codes, shut-down, text conversions.
#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "probe_host.h"
#include "host/pro_host_abi.h"

namespace fs = std::filesystem;

namespace {

// A one-part session fixture whose current model is "bolt", the name the lookup test reads back
// through ProMdlNameGet.
const char* kPart = R"(<creo_session current="bolt">
  <model name="bolt" type="part" length_unit="mm"/>
</creo_session>)";

// A scratch application folder, removed again at the end of the test.
struct ScratchFolder {
    // The folder name is taken as UTF-8 text through u8path, and the destructor removes the folder
    // with everything written into it.
    ScratchFolder() { path = fs::u8path(platform::makeTemporaryFolder("zv_kit_")); }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

int calls(const sim::CreoHost& host, const std::string& function) { return host.callCount(function); }

}  // namespace

TEST(HostKit, StartsThePluginOnceWithTheHostsTable)
{
    ProbeHost probe;
    ASSERT_EQ(probe.host.initialize(), 0);
    EXPECT_EQ(probe.state->initializeCount, 1);
    EXPECT_EQ(probe.state->registerResult, 0);
    // The probe plug-in registers five commands, with Probe_Hello first.
    ASSERT_EQ(probe.host.commands().size(), 5u);
    EXPECT_EQ(probe.host.commands()[0]->name, "Probe_Hello");
    EXPECT_TRUE(probe.host.errors().empty());
}

TEST(HostKit, AFailingStepReturnsItsCodeAndSkipsThePlugin)
{
    ScratchFolder noText;  // an application folder without a text folder
    struct Case {
        const char* what;
        int version;
        std::string folder;
        int expected;
    } cases[] = {
        {"host too old", 0, sourceRoot(), PRO_KIT_BAD_HOST_VERSION},
        {"host too new", PRO_HOST_INTERFACE_VERSION_MAX + 1, sourceRoot(), PRO_KIT_BAD_HOST_VERSION},
        {"no text folder", 1, noText.path.string(), PRO_KIT_NO_TEXT_FOLDER},
        {"empty application folder", 1, "", PRO_KIT_NO_TEXT_FOLDER},
    };
    // Versions 0 and one above PRO_HOST_INTERFACE_VERSION_MAX are both refused. Version 1 passes
    // the version check, so the folder cases reach the text folder step. An empty folder is
    // refused like a folder without text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeHost probe(c.folder);
        probe.host.loadModelText(kPart);
        probe.host.setInterfaceVersion(c.version);
        EXPECT_EQ(probe.host.initialize(), c.expected);
        // A refused start never calls the plug-in's initialize and registers no command.
        EXPECT_EQ(probe.state->initializeCount, 0);
        EXPECT_TRUE(probe.host.commands().empty());
        // The kit holds no host: a call does nothing and asks nothing.
        ProMdl model = nullptr;
        EXPECT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(model, nullptr);
        EXPECT_EQ(probe.host.lookupCount("ProMdlCurrentGet_v"), 0);
        probe.host.terminate();
        // terminate after a refused start does not reach the plug-in either.
        EXPECT_EQ(probe.state->terminateCount, 0);
    }
}

TEST(HostKit, ThePluginsResultGoesBackToTheHost)
{
    ProbeHost probe;
    // A non-zero result from the plug-in's initialize is passed on unchanged, not mapped to a kit
    // code.
    probe.state->initializeResult = 7;
    EXPECT_EQ(probe.host.initialize(), 7);
    EXPECT_EQ(probe.state->initializeCount, 1);
}

TEST(HostKit, AnExceptionFromThePluginStaysInTheKit)
{
    ProbeHost probe;
    probe.state->initializeThrows = true;
    // The thrown exception is caught in the kit and turned into PRO_KIT_PLUGIN_FAILED, and the
    // host records no error.
    EXPECT_EQ(probe.host.initialize(), PRO_KIT_PLUGIN_FAILED);
    EXPECT_TRUE(probe.host.errors().empty()) << probe.host.errors().front();
    EXPECT_EQ(probe.state->terminateCount, 1);  // the half-started plug-in cleaned up
    ProMdl model = nullptr;
    // After the failed start the kit no longer serves host calls.
    EXPECT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_GENERAL_ERROR);
}

TEST(HostKit, LooksEachHostFunctionUpOnceAndPassesTheAppIdFirst)
{
    ProbeHost probe;
    probe.host.loadModelText(kPart);
    // ProMdlTypeGet is taken out of the host's table, so its lookup fails while the other two
    // succeed.
    probe.host.removeFunction("ProMdlTypeGet");
    ASSERT_EQ(probe.host.initialize(), 0);
    auto current = PROBE_FUNCTION(probe, ProMdlCurrentGet);
    auto name = PROBE_FUNCTION(probe, ProMdlNameGet);
    auto type = PROBE_FUNCTION(probe, ProMdlTypeGet);
    // Three rounds of calls show that each lookup is made only on the first call, and its result
    // is kept whether the function was found or missing.
    for (int i = 0; i < 3; ++i) {
        ProMdl model = nullptr;
        ASSERT_EQ(current(&model), PRO_TK_NO_ERROR);
        // The host found its own state behind the first argument and served its model.
        EXPECT_EQ(model, sim::handleOf(probe.host.session().current()));
        ProName text = L"";
        ASSERT_EQ(name(model, text), PRO_TK_NO_ERROR);
        EXPECT_EQ(std::wstring(text), L"bolt");
        // -5 is a sentinel: a missing function must leave its output untouched.
        int kind = -5;
        EXPECT_EQ(type(model, &kind), PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(kind, -5);
    }
    // The host's table is asked under the names with the _v suffix, once each over the three
    // rounds.
    EXPECT_EQ(probe.host.lookupCount("ProMdlCurrentGet_v"), 1);
    EXPECT_EQ(probe.host.lookupCount("ProMdlNameGet_v"), 1);
    EXPECT_EQ(probe.host.lookupCount("ProMdlTypeGet_v"), 1);  // a missing function is not asked for again
    EXPECT_EQ(calls(probe.host, "ProMdlCurrentGet"), 3);
    // The missing function's calls never reach the host, while all three calls of the present one
    // do.
    EXPECT_EQ(calls(probe.host, "ProMdlTypeGet"), 0);
}

TEST(HostKit, MissingFunctionsDoNothingAndReturnTheirCode)
{
    ProbeHost probe;
    probe.host.loadModelText(kPart);
    probe.host.removeFunction("ProMdlCurrentGet");
    probe.host.removeFunction("ProSelect");
    for (const char* newer : {"ProSurfaceAppearancepropsGet", "ProSurfaceTexturepropsGet", "ProTexturePathGet",
                              "ProQuiltIsBackupgeometry"}) {
        probe.host.removeFunction(newer);
    }
    ASSERT_EQ(probe.host.initialize(), 0);
    // Confirms the removal took effect before the calls below.
    EXPECT_FALSE(probe.host.offersFunction("ProSurfaceAppearancepropsGet"));

    ProMdl model = nullptr;
    // With ProMdlCurrentGet missing, the call fails and the output stays null.
    EXPECT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(model, nullptr);
    ProSelection* selections = nullptr;
    // -5 shows that ProSelect left its count untouched.
    int count = -5;
    EXPECT_EQ(
        PROBE_FUNCTION(probe, ProSelect)("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &selections, &count),
        PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(count, -5);

    // The newer functions answer "not available".
    ProSurfaceAppearanceProps appearance{};
    // A value set beforehand shows that the missing function left the structure as it was.
    appearance.diffuse = 0.25;
    EXPECT_EQ(PROBE_FUNCTION(probe, ProSurfaceAppearancepropsGet)(nullptr, &appearance), PRO_TK_NOT_AVAILABLE);
    EXPECT_EQ(appearance.diffuse, 0.25);
    ProSurfaceTextureProps texture{};
    EXPECT_EQ(PROBE_FUNCTION(probe, ProSurfaceTexturepropsGet)(nullptr, &texture), PRO_TK_NOT_AVAILABLE);
    ProPath path = L"";
    wchar_t file[] = L"wood.jpg";
    EXPECT_EQ(PROBE_FUNCTION(probe, ProTexturePathGet)(file, PRO_B_TRUE, nullptr, path), PRO_TK_NOT_AVAILABLE);
    ProBoolean backup = PRO_B_FALSE;
    EXPECT_EQ(PROBE_FUNCTION(probe, ProQuiltIsBackupgeometry)(nullptr, &backup), PRO_TK_NOT_AVAILABLE);
    EXPECT_EQ(backup, PRO_B_FALSE);
}

TEST(HostKit, AddsTheTextFolderToMessagesAndTheResourceFolderToIconsAndDialogs)
{
    // The source tree's text folder, which is where a default ProbeHost's application folder
    // leads; nativePath gives it native separators.
    std::string text = nativePath(sourceRoot() + "/text");
    {
        ProbeHost probe;
        ASSERT_EQ(probe.host.initialize(), 0);
        ProLine buffer = L"";
        // The message file name is resolved in the text folder, and the key zelvanePluginOk is
        // read from there as "OK".
        ASSERT_EQ(PROBE_FUNCTION(probe, ProMessageToBuffer)(buffer, L"zelvane_plugin_msg.txt", "zelvanePluginOk",
                                                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr, nullptr),
                  PRO_TK_NO_ERROR);
        EXPECT_EQ(std::wstring(buffer), L"OK");
        const sim::Command* hello = probe.host.command("Probe_Hello");
        ASSERT_NE(hello, nullptr);
        // Without a text/resource folder, the icon and the dialog resources come from the text
        // folder itself, like the message file.
        EXPECT_EQ(hello->iconPath, nativePath(text + "/zv_export.png"));
        EXPECT_TRUE(hello->iconFound);
        EXPECT_EQ(hello->messageFilePath, nativePath(text + "/zelvane_plugin_msg.txt"));
        EXPECT_EQ(hello->labelText, "Export");
        ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
        EXPECT_EQ(probe.host.lastDialog("Probe_Outer")->resourceFolder, text);
        EXPECT_TRUE(probe.host.errors().empty());
    }
    {
        // With text/resource present, icons and dialogs come from there.
        ScratchFolder app;
        // The scratch application folder gets a text folder with a resource subfolder; the message
        // file goes into text and the icon into text/resource.
        fs::create_directories(app.path / "text" / "resource");
        fs::copy_file(text + "/zelvane_plugin_msg.txt", app.path / "text" / "zelvane_plugin_msg.txt");
        fs::copy_file(text + "/zv_export.png", app.path / "text" / "resource" / "zv_export.png");
        ProbeHost probe(app.path.string());
        ASSERT_EQ(probe.host.initialize(), 0);
        const sim::Command* hello = probe.host.command("Probe_Hello");
        EXPECT_EQ(hello->iconPath, (app.path / "text" / "resource" / "zv_export.png").string());
        EXPECT_TRUE(hello->iconFound);
        EXPECT_EQ(hello->messageFilePath, (app.path / "text" / "zelvane_plugin_msg.txt").string());
        ASSERT_EQ(probe.host.runCommand("Probe_Dialog"), 0);
        EXPECT_EQ(probe.host.lastDialog("Probe_Outer")->resourceFolder, (app.path / "text" / "resource").string());
        EXPECT_TRUE(probe.host.errors().empty());
    }
}

TEST(HostKit, TerminateEndsThePluginOnceAndForgetsTheHost)
{
    ProbeHost probe;
    probe.host.loadModelText(kPart);
    ASSERT_EQ(probe.host.initialize(), 0);
    probe.host.terminate();
    // The second terminate is a no-op, so the plug-in's terminate runs once.
    probe.host.terminate();
    EXPECT_EQ(probe.state->terminateCount, 1);
    ProMdl model = nullptr;
    EXPECT_EQ(PROBE_FUNCTION(probe, ProMdlCurrentGet)(&model), PRO_TK_GENERAL_ERROR);
    // The kit dropped the host, so no lookup is made, and a command of the ended plug-in returns
    // -1.
    EXPECT_EQ(probe.host.lookupCount("ProMdlCurrentGet_v"), 0);
    EXPECT_EQ(probe.host.runCommand("Probe_Hello"), -1);
}

TEST(HostKit, TextConversionsCutWholeCharactersAndTerminate)
{
    char narrow[8];
    // The last argument is the buffer size including the terminating null: "bolt" needs 5 of the 8
    // bytes.
    EXPECT_STREQ(hostWideToNarrow(narrow, L"bolt", 8), "bolt");
    // "ab" then three two-byte characters: only whole characters fit in 7 bytes.
    EXPECT_STREQ(hostWideToNarrow(narrow, L"ab\u00e9\u00e9\u00e9", 7), "ab\xc3\xa9\xc3\xa9");
    // Ten letters into 8 bytes give 7 letters and the null. In the case above, 2 plus 4 bytes and
    // the null fill 7, and a third two-byte character would need 9.
    EXPECT_STREQ(hostWideToNarrow(narrow, L"abcdefghij", 8), "abcdefg");
    // A null source gives an empty, terminated string.
    EXPECT_STREQ(hostWideToNarrow(narrow, nullptr, 8), "");
    wchar_t wide[8];
    // Sizes count wide characters including the null. The six bytes decode to five characters,
    // which fill 6 exactly; eight letters into 5 keep 4.
    EXPECT_EQ(std::wstring(hostNarrowToWide(wide, "gear\xc3\xa9", 6)), L"gear\u00e9");
    EXPECT_EQ(std::wstring(hostNarrowToWide(wide, "abcdefgh", 5)), L"abcd");
    EXPECT_EQ(std::wstring(hostNarrowToWide(wide, nullptr, 5)), L"");
}
