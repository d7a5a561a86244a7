/*
 * Tests the settings file functions: the fixed file name, the exact text writeSettingsFile
 * produces, reading it back with readSettingsFile, and the rules for damaged, partial, oversized
 * or unusual input. The reader changes only fields the file gives, so tests fill the target with
 * distinctSettings(), which differs from the defaults in every field, and then check which fields
 * moved. Paths pass through the Windows-1252 code page on the way to and from the file. Saving
 * goes through a temporary file next to the target, and the last tests check that a successful
 * save leaves no temporary and a failed one leaves the old file untouched.
 */
#include "plugin_test_folder.h"
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    // Member helpers bound to this test's file path; the leading :: reaches the free functions of
    // the same names, which these members would otherwise hide.
    void writeFile(const std::string& content) const { ::writeFile(file, content); }
    std::string readFile() const { return ::readFile(file); }

    // Settings unlike the defaults in every field, so "unchanged" is visible.
    static PluginSettings distinctSettings()
    {
        PluginSettings s;
        s.tessellationQuality = 0.75;
        s.upAxis = 4;
        s.selectionMode = 1;
        s.promptForMechanism = true;
        s.exportPath = L"C:\\old\\scene.zvs";
        s.fraPath = L"C:\\old\\motion.fra";
        s.includeNURBS = false;
        s.separateMaterials = false;
        s.useAssemblyMaterials = false;
        return s;
    }

    PluginTestFolder folder;
    // Declared after folder, and members initialise in declaration order, so the folder exists
    // when this path is built from it.
    const std::string file = folder / settingsFileName();
};

// Compares all nine fields one by one, so a failure names the field that differs.
void expectSame(const PluginSettings& a, const PluginSettings& b)
{
    EXPECT_EQ(a.tessellationQuality, b.tessellationQuality);
    EXPECT_EQ(a.upAxis, b.upAxis);
    EXPECT_EQ(a.selectionMode, b.selectionMode);
    EXPECT_EQ(a.promptForMechanism, b.promptForMechanism);
    EXPECT_EQ(a.exportPath, b.exportPath);
    EXPECT_EQ(a.fraPath, b.fraPath);
    EXPECT_EQ(a.includeNURBS, b.includeNURBS);
    EXPECT_EQ(a.separateMaterials, b.separateMaterials);
    EXPECT_EQ(a.useAssemblyMaterials, b.useAssemblyMaterials);
}

}  // namespace

TEST_F(SettingsFileTest, FileNameIsTheVersionedRelativeName)
{
    // The name has no folder part, so it resolves against the current directory.
    EXPECT_EQ(settingsFileName(), "zelvane8_plugin_settings.xml");
}

TEST_F(SettingsFileTest, WritesTheNineElementsInOrder)
{
    // Defaults apart from exportPath, so the expected text shows each default in the writer's
    // form: quality with six decimals, selectionMode as a word, booleans as true or false, and an
    // empty element for the unset fraPath.
    PluginSettings s;
    s.exportPath = L"C:\\scenes\\car.zvs";
    ASSERT_TRUE(writeSettingsFile(file, s));
    EXPECT_EQ(readFile(), "<?xml version=\"1.0\"?>\n"
                          "<zelvane8_plugin_settings>\n"
                          "    <tessellationQuality>0.200000</tessellationQuality>\n"
                          "    <upAxis>1</upAxis>\n"
                          "    <selectionMode>automatic</selectionMode>\n"
                          "    <includeNURBS>true</includeNURBS>\n"
                          "    <separateMaterials>true</separateMaterials>\n"
                          "    <useAssemblyMaterials>true</useAssemblyMaterials>\n"
                          "    <promptForMechanism>false</promptForMechanism>\n"
                          "    <exportPath>C:\\scenes\\car.zvs</exportPath>\n"
                          "    <fraPath></fraPath>\n"
                          "</zelvane8_plugin_settings>\n");
}

TEST_F(SettingsFileTest, RoundTripReproducesEveryValue)
{
    PluginSettings saved = distinctSettings();
    saved.tessellationQuality = 0.1234567;                           // comes back rounded to six decimals
    saved.exportPath = L"C:\\Szenen\\K\u00e4fer \u00e9t\u00e9.zvs";  // within Windows-1252
    ASSERT_TRUE(writeSettingsFile(file, saved));

    PluginSettings loaded;
    ASSERT_TRUE(readSettingsFile(file, loaded));
    // The writer's six decimals round 0.1234567 to 0.123457, so that is the value expected back.
    saved.tessellationQuality = 0.123457;
    expectSame(loaded, saved);
}

TEST_F(SettingsFileTest, PathOutsideTheCodePageComesBackWithDefaultCharacters)
{
    PluginSettings saved;
    // Both characters between the backslash and the extension lie outside Windows-1252; each is
    // written as '?', and reading keeps the question marks.
    saved.exportPath = L"C:\\\u4e16\u754c.zvs";
    ASSERT_TRUE(writeSettingsFile(file, saved));
    PluginSettings loaded;
    ASSERT_TRUE(readSettingsFile(file, loaded));
    EXPECT_EQ(loaded.exportPath, L"C:\\??.zvs");
}

// A path field holds 1023 characters and the terminator: a longer path text
// counts as missing, so the value in memory stays.
TEST_F(SettingsFileTest, PathLongerThanItsFieldCountsAsMissing)
{
    struct Case {
        size_t length;
        wchar_t character;
        bool taken;
    };
    // 1023 characters fill the field exactly and are taken, while 1024 or more count as missing;
    // é, one byte in Windows-1252, follows the same 1023 limit.
    const Case cases[] = {
        {1023, L'a', true}, {1024, L'a', false}, {3000, L'a', false}, {1023, L'\u00e9', true}, {1500, L'\u00e9', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " characters");
        PluginSettings saved;
        saved.exportPath = std::wstring(c.length, c.character);
        saved.fraPath = std::wstring(c.length, c.character);
        ASSERT_TRUE(writeSettingsFile(file, saved));
        // Filled with distinctSettings so that a path counted as missing shows up as the old path
        // rather than an empty one.
        PluginSettings loaded = distinctSettings();
        ASSERT_TRUE(readSettingsFile(file, loaded));
        EXPECT_EQ(loaded.exportPath, c.taken ? saved.exportPath : distinctSettings().exportPath);
        EXPECT_EQ(loaded.fraPath, c.taken ? saved.fraPath : distinctSettings().fraPath);
        EXPECT_EQ(loaded.upAxis, saved.upAxis);  // the rest of the file is read
    }
}

// A file of more than 1 MiB is not read at all, as if it could not be read.
TEST_F(SettingsFileTest, FileLargerThanOneMebibyteIsNotRead)
{
    const std::string content = "<r><upAxis>2</upAxis></r>";
    // Exactly 1 MiB (1048576 bytes) is still read; one byte more and reading fails.
    const size_t limit = size_t(1) << 20;
    for (const size_t size : {limit, limit + 1}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        // The settings, padded with a comment to the size.
        const std::string padding = "<!--" + std::string(size - content.size() - 7, ' ') + "-->";
        writeFile(content + padding);
        ASSERT_EQ(fs::file_size(file), size);
        PluginSettings settings = distinctSettings();
        // A file that is too large returns false and leaves every field untouched, so upAxis stays
        // at the distinct 4.
        EXPECT_EQ(readSettingsFile(file, settings), size <= limit);
        EXPECT_EQ(settings.upAxis, size <= limit ? 2 : distinctSettings().upAxis);
    }
}

TEST_F(SettingsFileTest, ReadRules)
{
    struct Case {
        const char* name;
        const char* content;
        void (*expect)(PluginSettings&);  // turns the distinct settings into the expected result
    };
    // Missing, unparsable, truncated and root-less files change nothing. Any root name is accepted
    // and values are taken without range checks, as upAxis 9 shows. A non-numeric quality reads as
    // 0.0. Boolean text other than lower-case true, such as True or 1, reads as false, while
    // Manual leaves selectionMode unchanged. Empty paths and elements holding only child elements
    // change nothing, the first of two equal names wins, and only direct children of the root
    // count.
    const Case cases[] = {
        {"missing file", nullptr, [](PluginSettings&) {}},
        {"not XML", "this is not xml", [](PluginSettings&) {}},
        {"truncated", "<?xml version=\"1.0\"?><zelvane8_plugin_settings><upAxis>2</upAxis>", [](PluginSettings&) {}},
        {"no root element", "<?xml version=\"1.0\"?><!-- nothing -->", [](PluginSettings&) {}},
        {"only upAxis", "<zelvane8_plugin_settings><upAxis>2</upAxis></zelvane8_plugin_settings>",
         [](PluginSettings& s) { s.upAxis = 2; }},
        {"other root name", "<anything><upAxis>3</upAxis></anything>", [](PluginSettings& s) { s.upAxis = 3; }},
        {"upAxis out of range", "<r><upAxis>9</upAxis></r>", [](PluginSettings& s) { s.upAxis = 9; }},
        {"quality not a number", "<r><tessellationQuality>abc</tessellationQuality></r>",
         [](PluginSettings& s) { s.tessellationQuality = 0.0; }},
        {"quality", "<r><tessellationQuality>0.5</tessellationQuality></r>",
         [](PluginSettings& s) { s.tessellationQuality = 0.5; }},
        {"selection Manual", "<r><selectionMode>Manual</selectionMode></r>", [](PluginSettings&) {}},
        {"selection automatic", "<r><selectionMode>automatic</selectionMode></r>",
         [](PluginSettings& s) { s.selectionMode = 0; }},
        {"bool True", "<r><includeNURBS>True</includeNURBS></r>", [](PluginSettings& s) { s.includeNURBS = false; }},
        {"bool 1", "<r><promptForMechanism>1</promptForMechanism></r>",
         [](PluginSettings& s) { s.promptForMechanism = false; }},
        {"bool true",
         "<r><separateMaterials>true</separateMaterials><useAssemblyMaterials>true</useAssemblyMaterials></r>",
         [](PluginSettings& s) {
             // Both are false in distinctSettings, so reading true is visible here.
             s.separateMaterials = true;
             s.useAssemblyMaterials = true;
         }},
        {"empty exportPath", "<r><exportPath></exportPath><fraPath/></r>", [](PluginSettings&) {}},
        {"element without text", "<r><upAxis><x>5</x></upAxis></r>", [](PluginSettings&) {}},
        {"first element of a name wins", "<r><upAxis>2</upAxis><upAxis>5</upAxis></r>",
         [](PluginSettings& s) { s.upAxis = 2; }},
        {"nested elements are not children", "<r><box><upAxis>5</upAxis></box></r>", [](PluginSettings&) {}},
        {"path in the code page", "<r><fraPath>C:\\b\xe4r.fra</fraPath></r>",
         [](PluginSettings& s) { s.fraPath = L"C:\\b\u00e4r.fra"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Removed before every case, so the missing-file case finds nothing and no case sees an
        // earlier case's file; the error_code overload does not throw when the file is absent.
        fs::remove(file, ignored);
        if (c.content) {
            writeFile(c.content);
        }
        PluginSettings settings = distinctSettings();
        // The return value is left unchecked because several cases fail on purpose; only the
        // resulting fields matter.
        readSettingsFile(file, settings);
        PluginSettings expected = distinctSettings();
        c.expect(expected);
        expectSame(settings, expected);
    }
}

TEST_F(SettingsFileTest, SaveReplacesTheOldFileAndLeavesNoTemporary)
{
    // The old text is longer than nothing, and the read after the save must still parse, so the
    // save has to replace the file rather than overwrite only its start.
    writeFile("old content that is much longer than nothing at all");
    PluginSettings s;
    s.upAxis = 5;
    ASSERT_TRUE(writeSettingsFile(file, s));
    PluginSettings loaded = distinctSettings();
    ASSERT_TRUE(readSettingsFile(file, loaded));
    EXPECT_EQ(loaded.upAxis, 5);
    // The temporary next to the file, named with .tmp, must be gone after a successful save.
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // The folder holds exactly one entry: the settings file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileWhole)
{
    PluginSettings old;
    old.upAxis = 2;
    ASSERT_TRUE(writeSettingsFile(file, old));
    const std::string before = readFile();

    // The temporary cannot be created: a folder stands in its place.
    fs::create_directory(file + ".tmp");
    PluginSettings s;
    s.upAxis = 5;
    // The save reports failure, and the earlier file is byte for byte as it was.
    EXPECT_FALSE(writeSettingsFile(file, s));
    EXPECT_EQ(readFile(), before);
}

TEST_F(SettingsFileTest, SaveIntoMissingFolderFails)
{
    // The missing folder is not created, so the write returns false.
    EXPECT_FALSE(writeSettingsFile(folder / ("missing/" + settingsFileName()), PluginSettings()));
}
