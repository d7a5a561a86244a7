/*
 * Tests the CreoPlugin object: the defaults it starts with when no settings file exists, how a
 * settings file read at construction overrides them, and what each setter changes in memory. It
 * also covers the lifetime of the shared instance reached through currentPlugin and ended by
 * terminatePlugin. Each test holds a PluginTestFolder while it writes and checks the relative
 * settings file name. TearDown ends any shared instance, so the next test builds a new one that
 * reads the file again. Setters change only memory, so no settings file appears unless a test
 * writes one itself.
 */
#include "core/creo_plugin.h"
#include "host/plugin_entry.h"
#include "plugin_test_folder.h"
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class PluginObjectTest : public ::testing::Test {
protected:
    // Runs after every test, including those that never created the shared instance; ending
    // without an instance does nothing, as the last test checks, so no test's currentPlugin() sees
    // an earlier test's object.
    void TearDown() override { terminatePlugin(); }
    // Writes raw text under the same relative name the plug-in reads at construction; the text
    // need not be valid settings.
    static void writeSettings(const std::string& content) { writeFile(settingsFileName(), content); }

    PluginTestFolder folder;
};

}  // namespace

TEST_F(PluginObjectTest, DefaultsWithoutSettingsFile)
{
    CreoPlugin plugin;
    const PluginSettings s = plugin.settings();
    EXPECT_EQ(s.tessellationQuality, 0.2);
    EXPECT_EQ(s.upAxis, 1);
    EXPECT_EQ(s.selectionMode, 0);
    EXPECT_FALSE(s.promptForMechanism);
    EXPECT_TRUE(s.exportPath.empty());
    EXPECT_TRUE(s.fraPath.empty());
    EXPECT_TRUE(s.includeNURBS);
    EXPECT_TRUE(s.separateMaterials);
    EXPECT_TRUE(s.useAssemblyMaterials);
    // previousQuality starts equal to the loaded quality, here the default 0.2.
    EXPECT_EQ(plugin.previousQuality, 0.2);
    EXPECT_EQ(plugin.frameRate, 25);
    EXPECT_EQ(plugin.unitFactor, 1.0f);
    EXPECT_EQ(plugin.frameCount, 0);
    EXPECT_EQ(plugin.selectionCount(), 0);
    EXPECT_EQ(plugin.selection(), nullptr);
    EXPECT_EQ(plugin.sceneClient(), nullptr);
    EXPECT_FALSE(plugin.isUpdating());
    EXPECT_FALSE(plugin.isManualSelection());
    EXPECT_EQ(plugin.exportCommandId, 0);
    EXPECT_TRUE(plugin.verstampCache.empty());
    EXPECT_TRUE(plugin.animationMap.empty());
    EXPECT_FALSE(fs::exists(settingsFileName()));  // construction writes nothing
}

TEST_F(PluginObjectTest, SettingsFileOverridesTheDefaultsAndSetsThePreviousQuality)
{
    // Only two elements are given; every other field keeps its default.
    writeSettings("<zelvane8_plugin_settings><tessellationQuality>0.6</tessellationQuality>"
                  "<selectionMode>manual</selectionMode></zelvane8_plugin_settings>");
    CreoPlugin plugin;
    EXPECT_EQ(plugin.pluginSettings.tessellationQuality, 0.6);
    EXPECT_EQ(plugin.previousQuality, 0.6);
    EXPECT_TRUE(plugin.isManualSelection());
    // upAxis is absent from the file, so it keeps its default of 1.
    EXPECT_EQ(plugin.pluginSettings.upAxis, 1);
}

TEST_F(PluginObjectTest, QualitySetterKeepsTheValueItOverwrites)
{
    CreoPlugin plugin;
    // Each call copies the current quality into previousQuality before storing the new one, so
    // after these two calls previousQuality holds 0.5, the first value set, and not the 0.2
    // default.
    plugin.setTessellationQuality(0.5f);
    plugin.setTessellationQuality(0.7f);
    // 0.7 has no exact float form, so the stored double is the widened 0.7f and not 0.7; 0.5 below
    // is exact in both types.
    EXPECT_EQ(plugin.pluginSettings.tessellationQuality, static_cast<double>(0.7f));
    EXPECT_EQ(plugin.previousQuality, 0.5);
    plugin.restoreTessellationQuality();
    EXPECT_EQ(plugin.pluginSettings.tessellationQuality, 0.5);
}

TEST_F(PluginObjectTest, Setters)
{
    CreoPlugin plugin;
    plugin.setFraPath(L"C:\\motion\\run.fra");
    EXPECT_EQ(plugin.pluginSettings.fraPath, L"C:\\motion\\run.fra");
    plugin.setFraPath(L"");
    EXPECT_TRUE(plugin.pluginSettings.fraPath.empty());
    plugin.setFraPath(L"x");
    // A null pointer clears the path just as the empty string does; "x" is set first so that the
    // clearing is visible.
    plugin.setFraPath(nullptr);
    EXPECT_TRUE(plugin.pluginSettings.fraPath.empty());

    plugin.setIncludeNURBS(false);
    plugin.setPromptForMechanism(true);
    plugin.setSeparateMaterials(false);
    plugin.setUseAssemblyMaterials(false);
    // 5 is kept as given; the test expects the setter to store it unchanged.
    plugin.setUpAxis(5);
    // true gives selectionMode 1 and false gives 0, and isManualSelection follows it.
    plugin.setSelectionMode(true);
    const PluginSettings s = plugin.settings();
    EXPECT_FALSE(s.includeNURBS);
    EXPECT_TRUE(s.promptForMechanism);
    EXPECT_FALSE(s.separateMaterials);
    EXPECT_FALSE(s.useAssemblyMaterials);
    EXPECT_EQ(s.upAxis, 5);
    EXPECT_EQ(s.selectionMode, 1);
    EXPECT_TRUE(plugin.isManualSelection());
    plugin.setSelectionMode(false);
    EXPECT_FALSE(plugin.isManualSelection());
    EXPECT_FALSE(fs::exists(settingsFileName()));  // setters save nothing
}

TEST_F(PluginObjectTest, TerminateWithoutObjectDoesNothingAndTheNextUseReadsTheFileAgain)
{
    // No instance exists yet; terminating must leave ThePlugin null and do nothing else.
    terminatePlugin();
    EXPECT_EQ(ThePlugin, nullptr);

    writeSettings("<r><upAxis>2</upAxis></r>");
    // currentPlugin creates the instance on first use, and that construction reads the file
    // written just before; later calls return the same object.
    CreoPlugin& first = currentPlugin();
    EXPECT_EQ(&first, ThePlugin);
    EXPECT_EQ(&currentPlugin(), &first);  // created once
    EXPECT_EQ(first.pluginSettings.upAxis, 2);
    first.setUpAxis(4);  // not saved

    // After termination the next currentPlugin builds a new object, which reads the rewritten file
    // and shows 3, not the 4 that was set only in memory.
    terminatePlugin();
    EXPECT_EQ(ThePlugin, nullptr);
    writeSettings("<r><upAxis>3</upAxis></r>");
    EXPECT_EQ(currentPlugin().pluginSettings.upAxis, 3);
}
