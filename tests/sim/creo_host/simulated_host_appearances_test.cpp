// The simulated host's appearances and textures: the records it serves per
// surface, per model and as its default, the texture file search, the object
// toolkit's counted references seen through the plug-in's kit classes, and
// the fixture reader's checks of the appearance elements.
#include "fixture_error_cases.h"
#include "in_process_host.h"
#include "plugin_test_folder.h"

#include "platform/text.h"
#include "host/object_toolkit.h"
#include "host/pro_toolkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSurfaceItem = 5;  // any item type that is not a model's

// Each test gets its own plug-in folder and in-process host; load writes a fixture and one texture
// file into the folder, starts the host, and sets part to the handle of the model named part.
class HostAppearancesTest : public ::testing::Test {
protected:
    // The fixture is read from a file in the test folder, so its relative
    // texture folder starts there.
    void load(const std::string& fixture)
    {
        std::filesystem::create_directories(folder / "fixtures/textures");
        // The texture file only has to exist for the path search; its contents are never read.
        writeFile(folder / "fixtures/textures/oak.png", "image");
        writeFile(folder / "fixtures/part.xml", fixture);
        host.state.session.loadFixture(folder / "fixtures/part.xml");
        ASSERT_EQ(host.start(), 0);
        part = sim::handleOf(host.state.session.find("part"));
    }

    // ProTexturePathGet with a name in a field of its own; "" when it fails.
    static std::string texturePath(const std::wstring& name)
    {
        // The field is zero-filled, so the copied name keeps a terminator as long as it is shorter
        // than the field.
        ProPath field = {};
        std::copy(name.begin(), name.end(), field);
        ProPath path = {};
        // Starts at -1 so the checks below prove the call set found: 0 on failure, 1 on success.
        int found = -1;
        if (ProTexturePathGet(field, PRO_B_TRUE, &found, path) != PRO_TK_NO_ERROR) {
            EXPECT_EQ(found, 0);
            return "";
        }
        EXPECT_EQ(found, 1);
        return platform::wideToUtf8(path);
    }

    PluginTestFolder folder;
    InProcessHost host;
    ProMdl part = nullptr;
};

const char* const kPart = R"(<creo_session current="part">
  <texture_folder path="textures"/>
  <default_appearance name="ref" label="Default" rgb="0.1 0.2 0.3" diffuse="0.4"/>
  <model name="part" type="part">
    <appearance name="own" label="Own" rgb="0.5 0.6 0.7" texture="oak.png"/>
    <appearance surface="3" label="Only_A_Label"/>
  </model>
</creo_session>)";

TEST_F(HostAppearancesTest, ServesTheRecordsOfSurfacesModelsAndTheDefault)
{
    load(kPart);
    ProModelitem modelItem{};
    ASSERT_EQ(ProMdlToModelitem(part, &modelItem), PRO_TK_NO_ERROR);
    EXPECT_EQ(modelItem.owner, part);
    EXPECT_EQ(modelItem.type, PRO_MDL_PART);

    ProSurfaceAppearanceProps props{};
    // A model item gets the model-level appearance, the one without a surface attribute.
    ASSERT_EQ(ProSurfaceAppearancepropsGet(&modelItem, &props), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(props.name), L"own");
    EXPECT_EQ(std::wstring(props.label), L"Own");
    EXPECT_EQ(props.colorRgb[2], 0.7);
    // The fixture gives this appearance no diffuse, and the host answers 1.0.
    EXPECT_EQ(props.diffuse, 1.0);
    ProSurfaceTextureProps texture{};
    ASSERT_EQ(ProSurfaceTexturepropsGet(&modelItem, &texture), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::string(texture.colorTextureFile), "oak.png");

    // A surface with an unnamed appearance answers, with an empty name; one
    // without any, and a texture query where no texture is declared, fail.
    ProModelitem three{part, 3, kSurfaceItem}, four{part, 4, kSurfaceItem};
    ASSERT_EQ(ProSurfaceAppearancepropsGet(&three, &props), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(props.name), L"");
    EXPECT_EQ(std::wstring(props.label), L"Only_A_Label");
    EXPECT_NE(ProSurfaceTexturepropsGet(&three, &texture), PRO_TK_NO_ERROR);
    EXPECT_NE(ProSurfaceAppearancepropsGet(&four, &props), PRO_TK_NO_ERROR);

    // A null item asks for the session's default appearance.
    ASSERT_EQ(ProSurfaceAppearancepropsGet(nullptr, &props), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(props.label), L"Default");
    // A switched failure is keyed by function name and subject; "default" makes only the default
    // lookup fail, and it is not recorded as plug-in misuse.
    host.state.failures.insert({"ProSurfaceAppearancepropsGet", "default"});
    EXPECT_NE(ProSurfaceAppearancepropsGet(nullptr, &props), PRO_TK_NO_ERROR);
    EXPECT_TRUE(host.state.errors.empty());
}

TEST_F(HostAppearancesTest, FindsTextureFilesInItsFoldersOrWhereTheirPathSays)
{
    load(kPart);
    const std::string oak = folder / "fixtures/textures/oak.png";
    // A bare name is looked for in the texture folder, which the fixture names relative to its own
    // file, so it resolves to fixtures/textures/oak.png.
    EXPECT_EQ(texturePath(L"oak.png"), oak);
    // A full path to an existing file comes back unchanged; a missing file, a path to a folder
    // that does not exist and an empty name all fail.
    EXPECT_EQ(texturePath(platform::utf8ToWide(oak)), oak);
    EXPECT_EQ(texturePath(L"pine.png"), "");
    EXPECT_EQ(texturePath(L"C:\\maps\\oak.png"), "");
    EXPECT_EQ(texturePath(L""), "");
    // Not searching the folders: a bare name is not found.
    ProPath name = L"oak.png", path = {};
    // found may be null when the caller does not want it.
    EXPECT_NE(ProTexturePathGet(name, PRO_B_FALSE, nullptr, path), PRO_TK_NO_ERROR);
    EXPECT_TRUE(host.state.errors.empty());

    // A name without a terminator in its field is the plug-in's misuse.
    ProPath full;
    // Every one of the PRO_PATH_SIZE characters is filled, leaving no terminator.
    std::fill(full, full + PRO_PATH_SIZE, L'x');
    EXPECT_NE(ProTexturePathGet(full, PRO_B_TRUE, nullptr, path), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.state.errors.size(), 1u);
}

// Visible records are keyed by the component path ids "2 9" together with the surface; both
// textures of one surface and path are kept, in order.
const char* const kAssembly = R"(<creo_session current="asm">
  <model name="asm" type="assembly">
    <visible_appearance path="2 9" surface="3" label="Gold" rgb="1 0.8 0" diffuse="0.6"/>
    <visible_texture path="2 9" surface="3" file="a.png"/>
    <visible_texture path="2 9" surface="3" file="b.png"/>
  </model>
  <model name="part" type="part"/>
</creo_session>)";

TEST_F(HostAppearancesTest, ObjectToolkitHandsOutOneCountedReferencePerObjectAndCast)
{
    host.state.session.parseFixture(kAssembly);
    ASSERT_EQ(host.start(), 0);
    ComponentPath path{};
    path.owner = sim::handleOf(host.state.session.find("asm"));
    path.ids[0] = 2;
    path.ids[1] = 9;
    // count tells how many entries of ids are used; 2 and 9 match the fixture's path.
    path.count = 2;
    const ProModelitem item{sim::handleOf(host.state.session.find("part")), 3, kSurfaceItem};
    const std::string kind = "object toolkit reference";
    {
        pfcObject pathObject = wfcGetObjectFromHandle(OTK_HANDLE_COMPONENT_PATH, &path);
        const pfcComponentPath componentPath = pfcComponentPath::cast(pathObject);
        // The handle object and its cast each hold their own counted reference, so two are live.
        EXPECT_EQ(host.state.allocations.live(kind), 2u);
        // A failed cast yields an empty reference and adds no live count.
        EXPECT_FALSE(pfcSurface::cast(pathObject)) << "a path cast to a surface";
        pathObject.reset();
        EXPECT_EQ(host.state.allocations.live(kind), 1u);

        // The temporary from wfcGetObjectFromHandle is released after the cast, so only the
        // surface remains: 2 live, with the selection, appearance and textures making the 5 below.
        const pfcSurface surface = pfcSurface::cast(wfcGetObjectFromHandle(OTK_HANDLE_MODEL_ITEM, &item));
        const wfcWSelection selection =
            wfcWSelection::cast(pfcSelect::CreateModelItemSelection(surface, componentPath));
        ASSERT_TRUE(selection);
        const wfcAppearance appearance = selection.GetVisibleAppearance();
        ASSERT_TRUE(appearance);
        EXPECT_EQ(appearance.GetRGBColor().GetGreen(), 0.8);
        EXPECT_EQ(appearance.GetDiffuse(), 0.6);
        EXPECT_EQ(appearance.GetLabel().CastToCString(), "Gold");
        const wfcTextures textures = selection.GetVisibleTextures();
        // Items are indexed from zero, so item(1) is b.png and item(2) is out of range.
        ASSERT_EQ(textures.length(), 2);
        EXPECT_EQ(std::wstring(textures.item(1).GetFilePath().CastToCWString()), L"b.png");
        EXPECT_THROW(textures.item(2), ObjectToolkitError);
        EXPECT_EQ(host.state.allocations.live(kind), 5u);  // path, surface, selection, appearance, textures
    }
    // live() without a kind counts every allocation; leaving the block released them all.
    EXPECT_EQ(host.state.allocations.live(), 0u);

    // Another surface: nothing visible, which is no failure.
    const ProModelitem other{item.owner, 4, kSurfaceItem};
    const wfcWSelection selection = wfcWSelection::cast(pfcSelect::CreateModelItemSelection(
        pfcSurface::cast(wfcGetObjectFromHandle(OTK_HANDLE_MODEL_ITEM, &other)),
        pfcComponentPath::cast(wfcGetObjectFromHandle(OTK_HANDLE_COMPONENT_PATH, &path))));
    EXPECT_FALSE(selection.GetVisibleAppearance());
    EXPECT_FALSE(selection.GetVisibleTextures());

    // A switched fault raises; a release of a dead reference is misuse.
    host.state.failures.insert({"OtkSelectionVisibleAppearanceGet", "part:4"});
    try {
        selection.GetVisibleAppearance();
        ADD_FAILURE() << "no exception";
    } catch (const ObjectToolkitError& error) {
        EXPECT_EQ(error.function(), "OtkSelectionVisibleAppearanceGet");
    }
    // The address of a plain struct released as an object reference is recorded as misuse, the
    // only error so far.
    EXPECT_NE(OtkObjectRelease(reinterpret_cast<OtkObject>(&path)), PRO_TK_NO_ERROR);
    EXPECT_EQ(host.state.errors.size(), 1u);
}

TEST(HostAppearancesFixture, RefusesWhatTheHostCouldNotServe)
{
    // 260 characters do not fit a 260-character field because the field must also hold a
    // terminator.
    const std::string longText(260, 'x');
    // Each case pairs fixture text with its expected message; line numbers count the newlines
    // written into the text.
    std::vector<FixtureErrorCase> cases = {
        {"<creo_session>\n<model name='a'>\n<appearance rgb='1 0'/></model></creo_session>",
         "line 3: <appearance>: rgb needs 3 number(s)"},
        {"<creo_session>\n<model name='a'>\n<appearance rgb='1 0 2'/></model></creo_session>",
         "line 3: <appearance>: rgb must lie between 0 and 1"},
        {"<creo_session>\n<model name='a'>\n<appearance diffuse='x'/></model></creo_session>",
         "line 3: <appearance>: diffuse needs 1 number(s)"},
        {"<creo_session><model name='a'>\n<appearance surface='3'/>\n<appearance surface='3'/></model></creo_session>",
         "line 3: <appearance>: two appearances of surface 3"},
        {"<creo_session><model name='a'>\n<appearance/>\n<appearance/></model></creo_session>",
         "line 3: <appearance>: two appearances of model a"},
        {"<creo_session><model name='a'>\n<appearance label='" + longText + "'/></model></creo_session>",
         "line 2: <appearance>: label does not fit the host's field of 260 characters"},
        {"<creo_session><model name='a'>\n<appearance texture='" + longText + "'/></model></creo_session>",
         "line 2: <appearance>: texture does not fit the host's field of 260 bytes"},
        {"<creo_session><model name='a'>\n<visible_texture path='1' file='a.png'/></model></creo_session>",
         "line 2: <visible_texture>: needs a surface"},
        {"<creo_session><model name='a'>\n<visible_texture surface='1'/></model></creo_session>",
         "line 2: <visible_texture>: needs a file"},
        {"<creo_session><model name='a'>\n<visible_appearance surface='1'/>\n<visible_appearance surface='1'/>"
         "</model></creo_session>",
         "line 3: <visible_appearance>: two visible appearances of one surface and path"},
        {"<creo_session>\n<default_appearance/>\n<default_appearance/></creo_session>",
         "line 3: <default_appearance>: two default appearances"},
        {"<creo_session>\n<texture_folder/></creo_session>", "line 2: <texture_folder>: needs path"},
        {"<creo_session>\n<textures/></creo_session>", "line 2: <textures>: unknown element"},
    };
    // Each fixture must be refused with exactly its message.
    expectFixtureErrors(cases);
}

}  // namespace
