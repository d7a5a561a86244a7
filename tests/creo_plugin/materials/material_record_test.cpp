// The material record of a surface: the order that groups surfaces, the
// surface road's rule table (the surface's own appearance, the model's, the
// host's default one), the assembly-level road through the object toolkit
// with its texture filter, and what happens when the toolkit fails.
#include "core/creo_plugin.h"
#include "in_process_host.h"
#include "materials/material_record.h"
#include "material_test_support.h"
#include "plugin_test_folder.h"
#include "platform/files.h"
#include "platform/text.h"
#include "host/pro_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// An item type no model item has: the host takes such an item as a surface.
constexpr int kSurfaceItem = 5;

using materialtest::record;

// Each case differs from the base first at the field its label names, and every later field is set
// to lose against the base (intensity 2.0, name "z", texture "z"). Only the earliest difference
// can therefore decide: red 0.4 against 0.5 wins although green 0.9 is larger. In the name case
// the second record's texture "a" would win if texture came first, so name decides before texture.
TEST(MaterialRecordOrder, DecidesByTheFirstFieldThatDiffers)
{
    // record takes red, green, blue, intensity, name and texture in that order, the same order the
    // comparator reads them in.
    const MaterialRecord base = record(0.5, 0.5, 0.5, 1.0f, "steel", L"wood.png");
    struct Case {
        const char* what;
        MaterialRecord first;  // comes first
        MaterialRecord second;
    };
    // In the unsigned-bytes case "steel" and the other name part at their third byte: 'e' (0x65)
    // against 0xC3. Read unsigned, 0x65 is lower; as a signed char 0xC3 would be negative and sort
    // first.
    const Case cases[] = {
        {"red before everything", record(0.4, 0.9, 0.9, 2.0f, "z", L"z"), base},
        {"green next", record(0.5, 0.4, 0.9, 2.0f, "z", L"z"), base},
        {"blue next", record(0.5, 0.5, 0.4, 2.0f, "z", L"z"), base},
        {"intensity next", record(0.5, 0.5, 0.5, 0.8f, "z", L"z"), base},
        {"name by unsigned bytes", record(0.5, 0.5, 0.5, 1.0f, "steel", L"z"),
         record(0.5, 0.5, 0.5, 1.0f,
                "st\xC3\xA9"
                "el",
                L"a")},
        {"a name that is a proper prefix first", record(0.5, 0.5, 0.5, 1.0f, "ste", L"z"), base},
        {"no texture before a texture", record(0.5, 0.5, 0.5, 1.0f, "steel", L""), base},
        {"texture by code units", record(0.5, 0.5, 0.5, 1.0f, "steel", L"wood.bmp"), base},
    };
    // Checking both directions for every pair, plus equal records, covers what std::map or
    // std::sort need from a comparator: it must be asymmetric and irreflexive.
    const MaterialRecordOrder before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(before(c.first, c.second));
        EXPECT_FALSE(before(c.second, c.first));
    }
    // A copy compares equal field by field, so neither direction may return true.
    const MaterialRecord same = base;
    EXPECT_FALSE(before(base, same));
    EXPECT_FALSE(before(same, base));
}

TEST(MaterialRecordOrder, TexturesCompareAsUtf16WhateverTheWideCharacterHolds)
{
    // U+1F600 and U+F600 share their low 16 bits; as UTF-16 they differ, and
    // the lead surrogate of the first sorts before U+F600.
    const MaterialRecord a = record(0.5, 0.5, 0.5, 1.0f, "x", L"\U0001F600.png");
    // As UTF-16, U+F600 is the single code unit 0xF600, while U+1F600 needs a surrogate pair.
    // Every lead surrogate lies in 0xD800 to 0xDBFF, below 0xF600. Comparing 32-bit wide
    // characters directly would put 0x1F600 after 0xF600 and give the opposite result.
    const MaterialRecord b = record(0.5, 0.5, 0.5, 1.0f, "x", L"\uF600.png");
    const MaterialRecordOrder before;
    EXPECT_TRUE(before(a, b));
    EXPECT_FALSE(before(b, a));
}

// A host with an assembly "asm" holding the part "bolt" as component 4, real
// texture files in a folder of their own, and appearances at every level.
class MaterialFromAppearanceTest : public ::testing::Test {
protected:
    // Runs before load, so the texture folder and its four placeholder images exist when the
    // fixture names the folder in its texture_folder element.
    void SetUp() override
    {
        textures = folder / "textures";
        std::filesystem::create_directory(textures);
        for (const char* file : {"wood.jpg", "paper.png", "metal.png", "stone.bmp"}) {
            writeFile(platform::joinPath(textures, file), "image");
        }
    }

    // Models must come after the session part inside creo_session, and asm is made current. A
    // failing ASSERT returns only from load, not from the calling test.
    void load(const std::string& models, const std::string& session = kDefault)
    {
        host.state.session.parseFixture("<creo_session current=\"asm\">\n<texture_folder path=\"" + textures +
                                        "\"/>\n" + session + models + "</creo_session>");
        ASSERT_EQ(host.start(), 0);
        asmModel = sim::handleOf(host.state.session.find("asm"));
        boltModel = sim::handleOf(host.state.session.find("bolt"));
        // The path is rebuilt on every load, so nothing from an earlier load remains in unused
        // ids: the owner is asm and the single id is component 4.
        path = ComponentPath{};
        path.owner = asmModel;
        path.ids[0] = 4;
        path.count = 1;
    }

    // Any id is accepted; ids without an appearance in the fixture, such as 14, give a surface
    // with no record of its own.
    ProGeomitem surface(int id) const { return ProGeomitem{boltModel, id, kSurfaceItem}; }

    // The model-level records as the geometry export asks for them.
    bool modelAppearance(ProSurfaceAppearanceProps& props) const
    {
        // Querying the part's own model item yields the record without a surface attribute,
        // bolt_own.
        ProModelitem item{};
        return ProMdlToModelitem(boltModel, &item) == PRO_TK_NO_ERROR &&
               ProSurfaceAppearancepropsGet(&item, &props) == PRO_TK_NO_ERROR;
    }
    bool modelTexture(ProSurfaceTextureProps& props) const
    {
        ProModelitem item{};
        return ProMdlToModelitem(boltModel, &item) == PRO_TK_NO_ERROR &&
               ProSurfaceTexturepropsGet(&item, &props) == PRO_TK_NO_ERROR;
    }

    // The full path the host gives for a bare texture name: the texture folder joined with the
    // file, widened from UTF-8.
    std::wstring texture(const std::string& file) const
    {
        return platform::utf8ToWide(platform::joinPath(textures, file));
    }

    // Counts recorded host calls by name prefix, so "Otk" counts every object toolkit call at
    // once.
    int callsOf(const std::string& prefix) const { return host.state.calls.countStartingWith(prefix); }

    // The conditional keeps the failure message from indexing an empty error list.
    void expectClean() const
    {
        EXPECT_EQ(host.state.allocations.live(), 0u) << "host records not given back";
        EXPECT_TRUE(host.state.errors.empty()) << (host.state.errors.empty() ? "" : host.state.errors[0]);
    }

    static void expectRecord(const MaterialRecord& actual, const MaterialRecord& expected)
    {
        EXPECT_EQ(actual.name, expected.name);
        EXPECT_EQ(actual.texture, expected.texture);
        EXPECT_DOUBLE_EQ(actual.red, expected.red);
        EXPECT_DOUBLE_EQ(actual.green, expected.green);
        EXPECT_DOUBLE_EQ(actual.blue, expected.blue);
        EXPECT_FLOAT_EQ(actual.intensity, expected.intensity);
    }

    // Read only when the call passes no surface record of its own or a model record, or when
    // neither applies; a failure keyed "default" removes it.
    static constexpr const char* kDefault =
        "<default_appearance name=\"ref_grey\" label=\"Default_Grey\" rgb=\"0.6 0.6 0.6\" diffuse=\"0.9\" "
        "texture=\"paper.png\"/>\n";
    // Surface 12 carries a full named appearance; 13 has no name; 14 has none; 15 is named but has
    // no label or texture.
    static constexpr const char* kBolt = R"(<model name="asm" type="assembly"/>
<model name="bolt" type="part">
  <appearance name="bolt_own" label="Bolt_Steel" rgb="0.25 0.5 0.75" diffuse="0.7" texture="metal.png"/>
  <appearance surface="12" name="paint" label="Red_Paint" rgb="1 0 0" diffuse="0.8" texture="wood.jpg"/>
  <appearance surface="13" rgb="0 1 0" texture="stone.bmp"/>
  <appearance surface="15" name="unlabelled" rgb="0 0 1" diffuse="0.5"/>
</model>
)";

    PluginTestFolder folder;
    std::string textures;
    InProcessHost host;
    ProMdl asmModel = nullptr;
    ProMdl boltModel = nullptr;
    ComponentPath path{};
};

TEST_F(MaterialFromAppearanceTest, SurfaceRoadTakesTheFirstRuleThatApplies)
{
    load(kBolt);
    CreoPlugin& plugin = currentPlugin();
    // With assembly materials off, only the surface road runs. The final check that no "Otk" call
    // happened depends on this.
    plugin.pluginSettings.useAssemblyMaterials = false;
    ProSurfaceAppearanceProps model{};
    ProSurfaceTextureProps modelTex{};
    ASSERT_TRUE(modelAppearance(model));
    ASSERT_TRUE(modelTexture(modelTex));

    const MaterialRecord defaults;
    const MaterialRecord own = record(1, 0, 0, 0.8f, "Red_Paint", texture("wood.jpg"));
    const MaterialRecord ofModel = record(0.25, 0.5, 0.75, 0.7f, "Bolt_Steel", texture("metal.png"));
    const MaterialRecord ofDefault = record(0.6, 0.6, 0.6, 0.9f, "Default_Grey", texture("paper.png"));
    struct Case {
        const char* what;
        int surfaceId;  // 0: no surface item
        bool withModel;
        bool defaultFails;
        MaterialRecord expected;
    };
    // With a surface item the order is own appearance, then model, then default. Without an item
    // the default comes before the model. When neither applies the fields stay those of a
    // default-constructed record, and a label-less appearance is named "color" instead of by its
    // name attribute.
    const Case cases[] = {
        {"the surface's own appearance wins over the model's", 12, true, false, own},
        {"an unnamed surface appearance gives way to the model's", 13, true, false, ofModel},
        {"a surface without appearance gives way to the model's", 14, true, false, ofModel},
        {"without a model record the default appearance", 13, false, false, ofDefault},
        {"nothing applies: the defaults", 14, false, true, defaults},
        {"no item: a named default appearance wins over the model's", 0, true, false, ofDefault},
        {"no item and no default: the model's without its texture", 0, true, true,
         record(0.25, 0.5, 0.75, 0.7f, "Bolt_Steel", L"")},
        {"a label-less appearance keeps the name color", 15, false, false, record(0, 0, 1, 0.5f, "color", L"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so the default-appearance failure of one case does not carry into the
        // next.
        host.state.failures.clear();
        if (c.defaultFails) {
            // The failure is keyed by function and subject, so only the query for the host's
            // default appearance fails.
            host.state.failures.insert({"ProSurfaceAppearancepropsGet", "default"});
        }
        const ProGeomitem item = surface(c.surfaceId);
        // The facet export never passes the model's texture record.
        const bool facet = c.surfaceId == 0;
        const MaterialRecord result =
            materialFromAppearance(plugin, facet ? nullptr : &item, path, c.withModel ? &model : nullptr,
                                   c.withModel && !facet ? &modelTex : nullptr);
        expectRecord(result, c.expected);
    }
    EXPECT_EQ(callsOf("Otk"), 0) << "the object toolkit asked with assembly materials off";
    expectClean();
}

TEST_F(MaterialFromAppearanceTest, SurfaceRoadKeepsWhatFailedQueriesWouldHaveGiven)
{
    load(kBolt);
    CreoPlugin& plugin = currentPlugin();
    plugin.pluginSettings.useAssemblyMaterials = false;
    const ProGeomitem item = surface(12);

    // The texture's path lookup fails: the colour stands, no texture.
    host.state.failures.insert({"ProTexturePathGet", "wood.jpg"});
    expectRecord(materialFromAppearance(plugin, &item, path, nullptr, nullptr),
                 record(1, 0, 0, 0.8f, "Red_Paint", L""));

    // The surface's texture query fails: no texture either.
    host.state.failures = {{"ProSurfaceTexturepropsGet", "bolt:12"}};
    expectRecord(materialFromAppearance(plugin, &item, path, nullptr, nullptr),
                 record(1, 0, 0, 0.8f, "Red_Paint", L""));

    expectClean();
}

TEST_F(MaterialFromAppearanceTest, AHostWithoutAppearancesKeepsTheDefaults)
{
    // Removed before load, so the plugin starts against a host whose table lacks both appearance
    // queries; the result must be the default record and no errors may be logged.
    host.state.table.remove("ProSurfaceAppearancepropsGet_v");
    host.state.table.remove("ProSurfaceTexturepropsGet_v");
    load(kBolt);
    CreoPlugin& plugin = currentPlugin();
    plugin.pluginSettings.useAssemblyMaterials = false;
    const ProGeomitem item = surface(12);
    expectRecord(materialFromAppearance(plugin, &item, path, nullptr, nullptr), MaterialRecord{});
    expectClean();
}

// Component 4 of asm is bolt; what the object toolkit shows through it.
const char* const kVisible = R"(<model name="asm" type="assembly">
  <visible_appearance path="4" surface="12" label="Gold" rgb="1 0.75 0" diffuse="0.5"/>
  <visible_texture path="4" surface="12" file="C:\maps\wood.JPG"/>
  <visible_texture path="4" surface="12" file="C:\maps.png\wood.exr"/>
  <visible_texture path="4" surface="12" file=""/>
  <visible_texture path="4" surface="13" file="wood.jpg"/>
  <visible_texture path="4" surface="14" file="/pictures/first.png"/>
  <visible_texture path="4" surface="14" file="/pictures/second.gif"/>
  <visible_texture path="4" surface="15" file="missing.jpg"/>
  <visible_appearance path="4" surface="16" label="Gr&#xFC;n" rgb="0 0.5 0"/>
</model>
<model name="bolt" type="part">
  <appearance name="bolt_own" label="Bolt_Steel" rgb="0.25 0.5 0.75" diffuse="0.7" texture="metal.png"/>
  <appearance surface="12" name="paint" label="Red_Paint" rgb="1 0 0" diffuse="0.8" texture="wood.jpg"/>
  <appearance surface="16" name="paint" label="Gr&#xFC;n" rgb="0 0.5 0"/>
</model>
)";

// Assembly materials are not switched on here; the test depends on the setting's default sending
// the call down the assembly road.
TEST_F(MaterialFromAppearanceTest, AssemblyRoadTakesTheVisibleAppearanceAndTheLastImageTexture)
{
    load(kVisible);
    CreoPlugin& plugin = currentPlugin();
    // Judging by the expected result, the image check is case-sensitive and finds an extension
    // anywhere in the path, not only at its end.
    const ProGeomitem item = surface(12);

    // The visible appearance ends the reading; of the textures, the
    // upper-case ".JPG" is no image, the ".png" inside a folder name is, and
    // the empty path is skipped.
    expectRecord(materialFromAppearance(plugin, &item, path, nullptr, nullptr),
                 record(1, 0.75, 0, 0.5f, "Gold", L"C:\\maps.png\\wood.exr"));
    // No surface-road appearance query may follow once a visible appearance was read.
    EXPECT_EQ(callsOf("ProSurfaceAppearancepropsGet"), 0) << "the surface road ran after a visible appearance";
    // A texture that already includes a folder is used as it is, without a host lookup.
    EXPECT_EQ(callsOf("ProTexturePathGet"), 0) << "a path with a folder looked up";

    // Two image textures: the later one (and no appearance on any road).
    host.state.failures = {{"ProSurfaceAppearancepropsGet", "default"}};
    const ProGeomitem fourteen = surface(14);
    EXPECT_EQ(materialFromAppearance(plugin, &fourteen, path, nullptr, nullptr).texture, L"/pictures/second.gif");
    expectClean();
}

// Surface 13 has a visible texture and no visible appearance, so the surface road still supplies
// the appearance and may replace the texture.
TEST_F(MaterialFromAppearanceTest, AVisibleTextureWithoutAppearanceMeetsTheSurfaceRoad)
{
    load(kVisible);
    CreoPlugin& plugin = currentPlugin();
    ProSurfaceAppearanceProps model{};
    ProSurfaceTextureProps modelTex{};
    ASSERT_TRUE(modelAppearance(model));
    ASSERT_TRUE(modelTexture(modelTex));
    const ProGeomitem thirteen = surface(13);

    // The bare name is looked up; the model's texture record then replaces it.
    expectRecord(materialFromAppearance(plugin, &thirteen, path, &model, &modelTex),
                 record(0.25, 0.5, 0.75, 0.7f, "Bolt_Steel", texture("metal.png")));

    // The model's appearance without a texture record keeps the visible texture.
    expectRecord(materialFromAppearance(plugin, &thirteen, path, &model, nullptr),
                 record(0.25, 0.5, 0.75, 0.7f, "Bolt_Steel", texture("wood.jpg")));

    // A texture record whose lookup fails keeps it too.
    host.state.failures = {{"ProTexturePathGet", "metal.png"}};
    EXPECT_EQ(materialFromAppearance(plugin, &thirteen, path, &model, &modelTex).texture, texture("wood.jpg"));

    // A bare name the host cannot find stays as it is, and is an image.
    host.state.failures = {{"ProSurfaceAppearancepropsGet", "default"}};
    const ProGeomitem fifteen = surface(15);
    EXPECT_EQ(materialFromAppearance(plugin, &fifteen, path, nullptr, nullptr).texture, L"missing.jpg");
    expectClean();
}

// The fixture label is the XML reference for code point U+00FC. The toolkit returns it as two
// UTF-8 bytes, the surface road as one code-page byte, and neither is dropped or changed.
TEST_F(MaterialFromAppearanceTest, LabelsOfBothRoadsKeepEveryCharacter)
{
    load(kVisible);
    CreoPlugin& plugin = currentPlugin();
    const ProGeomitem item = surface(16);

    // The object toolkit's label comes in the toolkit's 8-bit form; the
    // surface road's label in the ANSI code page.
    EXPECT_EQ(materialFromAppearance(plugin, &item, path, nullptr, nullptr).name, "Gr\xC3\xBCn");
    plugin.pluginSettings.useAssemblyMaterials = false;
    EXPECT_EQ(materialFromAppearance(plugin, &item, path, nullptr, nullptr).name, "Gr\xFCn");
    expectClean();
}

TEST_F(MaterialFromAppearanceTest, LongVisibleNamesAreNeitherCutNorHandedToTheHostsField)
{
    // Over 300 characters each, so any fixed-size copy of label or texture name would show up as a
    // shortened result.
    const std::string longLabel(300, 'L');
    const std::string longName = std::string(300, 'n') + ".png";
    load("<model name=\"asm\" type=\"assembly\">\n"
         "  <visible_appearance path=\"4\" surface=\"12\" label=\"" +
         longLabel +
         "\"/>\n"
         "  <visible_texture path=\"4\" surface=\"12\" file=\"" +
         longName +
         "\"/>\n"
         "</model>\n<model name=\"bolt\" type=\"part\"/>\n");
    const ProGeomitem item = surface(12);
    const MaterialRecord result = materialFromAppearance(currentPlugin(), &item, path, nullptr, nullptr);
    EXPECT_EQ(result.name, longLabel);
    EXPECT_EQ(result.texture, platform::utf8ToWide(longName));
    // A texture name this long is kept as it came from the toolkit and is never passed to the path
    // lookup.
    EXPECT_EQ(callsOf("ProTexturePathGet"), 0) << "a name beyond the host's field was handed over";
    expectClean();
}

TEST_F(MaterialFromAppearanceTest, AToolkitFailureIsCaughtItsReferencesReleasedAndTheSurfaceRoadGoesOn)
{
    const MaterialRecord surfaceRoad = record(1, 0, 0, 0.8f, "Red_Paint", L"");
    // Each toolkit function fails in turn. Every time, the call must still return the surface
    // road's record, release every reference and log no error.
    for (const char* function :
         {"OtkObjectFromHandle", "OtkObjectCast", "OtkModelItemSelectionCreate", "OtkSelectionVisibleAppearanceGet",
          "OtkAppearanceRGBColorGet", "OtkAppearanceDiffuseGet", "OtkAppearanceLabelGet", "OtkColorRGBGet",
          "OtkSelectionVisibleTexturesGet", "OtkSequenceLengthGet", "OtkSequenceItemGet", "OtkTextureFilePathGet"}) {
        SCOPED_TRACE(function);
        // A fresh host per function, so recorded calls, failures and live allocations start from
        // zero.
        InProcessHost failing;
        // Unlike load, this fixture has no texture_folder element, so wood.jpg cannot be resolved
        // and the expected texture is empty.
        failing.state.session.parseFixture(std::string("<creo_session current=\"asm\">") + kVisible +
                                           "</creo_session>");
        ASSERT_EQ(failing.start(), 0);
        failing.state.failures.insert({function, ""});
        ComponentPath assemblyPath{};
        assemblyPath.owner = sim::handleOf(failing.state.session.find("asm"));
        assemblyPath.ids[0] = 4;
        assemblyPath.count = 1;
        const ProGeomitem item{sim::handleOf(failing.state.session.find("bolt")), 12, kSurfaceItem};

        // The wood.jpg texture record of the surface has no texture folder here.
        expectRecord(materialFromAppearance(currentPlugin(), &item, assemblyPath, nullptr, nullptr), surfaceRoad);
        EXPECT_EQ(failing.state.allocations.live(), 0u) << "references not released";
        EXPECT_TRUE(failing.state.errors.empty());
        // Makes sure the failing function was actually called, so no case passes because the road
        // ended before reaching it.
        EXPECT_GT(failing.state.calls.count(function), 0);
        // Cleared while the host is still alive, before it goes out of scope at the end of the
        // iteration.
        failing.state.failures.clear();
    }
}

TEST_F(MaterialFromAppearanceTest, AHostWithoutTheObjectToolkitTakesTheSurfaceRoad)
{
    // Removing this entry leaves the host without the object toolkit. The surface road alone then
    // gives the full record, including the texture resolved through the folder.
    host.state.table.remove("OtkObjectFromHandle_v");
    load(kVisible);
    const ProGeomitem item = surface(12);
    expectRecord(materialFromAppearance(currentPlugin(), &item, path, nullptr, nullptr),
                 record(1, 0, 0, 0.8f, "Red_Paint", texture("wood.jpg")));
    expectClean();
}

TEST_F(MaterialFromAppearanceTest, ObjectsThatAreNoPathOrNoSurfaceEndTheAssemblyRoad)
{
    load(kVisible);
    CreoPlugin& plugin = currentPlugin();
    // The model's own item is no surface: the road ends before any selection.
    ProModelitem modelItem{};
    // The part's model item is no surface, so the surface road falls back to the model-level
    // appearance bolt_own.
    ASSERT_EQ(ProMdlToModelitem(boltModel, &modelItem), PRO_TK_NO_ERROR);
    expectRecord(materialFromAppearance(plugin, &modelItem, path, nullptr, nullptr),
                 record(0.25, 0.5, 0.75, 0.7f, "Bolt_Steel", texture("metal.png")));
    EXPECT_EQ(callsOf("OtkModelItemSelectionCreate"), 0);
    // Pins how many toolkit objects are fetched before the road ends without creating a selection.
    EXPECT_EQ(callsOf("OtkObjectFromHandle"), 2);
    expectClean();
}

}  // namespace
