// The material block of an object: the channel arithmetic, the name with and
// without separate materials, the diffuse shader, and the advanced shader
// linked to an inline texture; operation by operation on a recording scene,
// and byte for byte in a scene file read back.
#include "core/creo_plugin.h"
#include "in_process_host.h"
#include "materials/material_definition.h"
#include "material_test_support.h"
#include "plugin_test_folder.h"
#include "recording_scene.h"

#include "LightFileFactory.h"
#include "platform/files.h"
#include "platform/text.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using materialtest::record;

// Each test starts the in-process host over a session whose texture folder holds wood.jpg. It then
// calls writeMaterial on the plug-in from currentPlugin, either against a recording client or
// against a real scene file writer.
class WriteMaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texture folder lives in the test's own folder and holds one file, wood.jpg, so the
        // host finds that name and no other.
        textures = folder / "textures";
        std::filesystem::create_directory(textures);
        writeFile(platform::joinPath(textures, "wood.jpg"), "image");
        // The fixture points the simulated host's texture folder at it before the kit starts.
        host.state.session.parseFixture("<creo_session><texture_folder path=\"" + textures + "\"/></creo_session>");
        ASSERT_EQ(host.start(), 0);
    }

    // The operations writeMaterial makes, one line each.
    std::vector<std::string> operations(const char* model, const MaterialRecord& r)
    {
        // requestClient points at a local recording client and is set back to null before
        // returning, so the plug-in keeps no pointer to it once it is destroyed.
        client_fakes::RecordingClient recording;
        CreoPlugin& plugin = currentPlugin();
        plugin.requestClient = &recording.client;
        // Cleared so that the list holds only what writeMaterial does.
        recording.scene.calls.clear();
        writeMaterial(plugin, model, r);
        plugin.requestClient = nullptr;
        return recording.scene.calls;
    }

    // The name of the material block written.
    std::string nameOf(const MaterialRecord& r, const char* model = "bolt")
    {
        const std::vector<std::string> calls = operations(model, r);
        // The first operation is beginMaterial; its prefix is cut off, and an empty list gives an
        // empty name.
        return calls.empty() ? std::string() : calls.front().substr(std::string("beginMaterial ").size());
    }

    // The material written inside an object "bolt" of a scene file, as the
    // Export request sets the writer up; the file's bytes go to `bytes`.
    scenereader::Scene writeFileWith(const MaterialRecord& r, std::string& bytes)
    {
        const std::string path = folder / "material.zvs";
        {
            // closeScene runs and the writer objects go out of scope before the bytes are read
            // back.
            tnx::LightFileFactory factory(path);
            tnx::tnxSceneapi_oo client(factory);
            client.sceneInterface()->setWriteOptions(WriteOptions::kBinaryArrays);
            CreoPlugin& plugin = currentPlugin();
            plugin.requestClient = &client;
            // writeMaterial is called between beginObject and endObject, so the material block
            // sits inside an object, as in an export.
            client.sceneInterface()->beginObject("bolt", true);
            writeMaterial(plugin, "bolt", r);
            client.sceneInterface()->endObject();
            plugin.requestClient = nullptr;
            factory.closeScene();
        }
        bytes = readFile(path);
        return scenereader::parseFile(path);
    }

    // Everything before the object block is dropped so that only the block is compared; if the
    // block is missing, the empty result fails the comparison.
    static std::string objectBlock(const std::string& bytes)
    {
        const size_t at = bytes.find("object \"bolt\"");
        return at == std::string::npos ? std::string() : bytes.substr(at);
    }

    void expectClean() const
    {
        // Every host array handed out must be freed, and the host must have recorded no misuse.
        EXPECT_EQ(host.state.allocations.live(), 0u);
        EXPECT_TRUE(host.state.errors.empty()) << (host.state.errors.empty() ? "" : host.state.errors[0]);
    }

    PluginTestFolder folder;
    std::string textures;
    // Declared last, the host is destroyed first, ending the plug-in while the folder still
    // exists.
    InProcessHost host;
};

TEST_F(WriteMaterialTest, PlainRecordWritesADiffuseShaderInItsNamedBlock)
{
    // The default record writes channels of 128 and the label color. The diffuse value 0.501960814
    // is 128/255 as a float, and the single shader text is assigned as blob0.
    EXPECT_EQ(operations("bolt", MaterialRecord{}),
              (std::vector<std::string>{"beginMaterial bolt:color:128:128:128", "beginShader (null) tnx_diffuse",
                                        "setParameter diffuse 1 0.501960814 0.501960814 0.501960814", "shaderText",
                                        "endShader", "assignShaderText 0 blob0", "endMaterial"}));
    expectClean();
}

TEST_F(WriteMaterialTest, ChannelsAreTheColourScaledByTheIntensityInTwoRoundings)
{
    struct Case {
        double colour;
        float intensity;
        int channel;
    };
    // Channels round twice: the colour times 255 first, then that result times the intensity. For
    // 0.999 at 0.5, 254.745 rounds to 255 and 127.5 to 128, where one rounding of 127.37 would
    // give 127. For 0.2 at 0.7, 51 times 0.7 is 35.7, which gives 36. NaN gives 0, and 1e300 is
    // clamped to the largest int.
    const Case cases[] = {
        {0.5, 1.0f, 128},
        {0.5, 0.8f, 102},
        {1.0, 1.0f, 255},
        {0.0, 1.0f, 0},
        {1.0, 0.0f, 0},
        {0.2, 0.7f, 36},
        {0.999, 0.5f, 128},
        // Values a host should never give still convert to a defined number.
        {std::nan(""), 1.0f, 0},
        {1e300, 1.0f, std::numeric_limits<int>::max()},
        {0.5, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + " at " + std::to_string(c.intensity));
        const std::string channel = std::to_string(c.channel);
        EXPECT_EQ(nameOf(record(c.colour, c.colour, c.colour, c.intensity)),
                  "bolt:color:" + channel + ":" + channel + ":" + channel);
    }
    // The diffuse colour is the channel over 255; intensity 0 makes it black.
    const std::vector<std::string> black = operations("bolt", record(0.9, 0.3, 0.6, 0.0f));
    ASSERT_GE(black.size(), 3u);
    EXPECT_EQ(black[0], "beginMaterial bolt:color:0:0:0");
    EXPECT_EQ(black[2], "setParameter diffuse 1 0 0 0");
}

TEST_F(WriteMaterialTest, NameIsLowerCasedWithOrWithoutTheModelsName)
{
    CreoPlugin& plugin = currentPlugin();
    // Both the model's name and the label are lowercased, so the two spellings give one name;
    // 0.25, 0.5 and 1.0 make 64, 128 and 255.
    EXPECT_EQ(nameOf(record(0.25, 0.5, 1.0, 1.0f, "Steel_Blue"), "Bolt"), "bolt:steel_blue:64:128:255");
    EXPECT_EQ(nameOf(record(0.25, 0.5, 1.0, 1.0f, "STEEL_blue"), "Bolt"), "bolt:steel_blue:64:128:255");
    // Bytes beyond ASCII are left as they are.
    EXPECT_EQ(nameOf(record(0.5, 0.5, 0.5, 1.0f, "Gr\xC3\x9Cn")), "bolt:gr\xC3\x9Cn:128:128:128");

    // Without separate materials the model's prefix is dropped, so bolt and nut share a name.
    plugin.pluginSettings.separateMaterials = false;
    EXPECT_EQ(nameOf(MaterialRecord{}, "bolt"), "color:128:128:128");
    EXPECT_EQ(nameOf(MaterialRecord{}, "nut"), "color:128:128:128");

    // No length limit: a long label comes out whole.
    const std::string longLabel(2000, 'a');
    EXPECT_EQ(nameOf(record(0.5, 0.5, 0.5, 1.0f, longLabel)), longLabel + ":128:128:128");
    // Set back because the plug-in from currentPlugin is shared, and the other tests expect the
    // model's prefix.
    plugin.pluginSettings.separateMaterials = true;
}

TEST_F(WriteMaterialTest, TexturedRecordLinksAnInlineTextureIntoAnAdvancedShader)
{
    // wood.jpg is in the host's texture folder, so the texture parameter carries the host's full
    // path.
    const std::string found = platform::joinPath(textures, "wood.jpg");
    // The texture shader is written and closed first, then the advanced shader links it into
    // diffuse. Intensity 0.8 gives channel 102 and a diffuse of 0.4 (102/255). The material takes
    // blob1, the second shader text, where the plain record took blob0.
    EXPECT_EQ(operations("bolt", record(0.5, 0.5, 0.5, 0.8f, "Oak", L"wood.jpg")),
              (std::vector<std::string>{"beginMaterial bolt:oak:102:102:102",
                                        "beginShader (null) texture2_rgb",
                                        "setParameter uv_projection 6 4",
                                        "setParameter uv_flags 6 44",
                                        "setParameter default_color 1 0 0 0",
                                        "setParameter texture 10 " + found,
                                        "endShader",
                                        "shaderText",
                                        "beginShader (null) tnx_advanced",
                                        "setParameter diffuse 1 0.400000006 0.400000006 0.400000006",
                                        "setParameter specular 1 0 0 0",
                                        "setParameter fresnel 7 1",
                                        "setParameter roughness 3 0",
                                        "setParameter ior 3 1.5",
                                        "setParameter glossy 7 1",
                                        "setParameter glossy_samples 6 9",
                                        "setParameter alpha 3 1",
                                        "linkShaderText diffuse",
                                        "shaderText",
                                        "endShader",
                                        "assignShaderText 0 blob1",
                                        "endMaterial"}));
    expectClean();
}

TEST_F(WriteMaterialTest, TexturePathIsTheHostsWhenItFindsTheFileElseTheRecordsOwn)
{
    // The line of the "texture" parameter for a record's texture path.
    auto textureLine = [this](const std::wstring& texture) {
        // Returns the text after the parameter's prefix, or (none) when no texture parameter was
        // written.
        for (const std::string& call : operations("bolt", record(0.5, 0.5, 0.5, 1.0f, "color", texture))) {
            if (call.rfind("setParameter texture ", 0) == 0)
                return call.substr(std::string("setParameter texture 10 ").size());
        }
        return std::string("(none)");
    };
    // A file the host does not find keeps the record's own path.
    EXPECT_EQ(textureLine(L"missing.png"), "missing.png");
    // The ANSI form of a path beyond ASCII, whole.
    EXPECT_EQ(textureLine(L"C:\\Bilder\\Gr\u00FCn.png"), "C:\\Bilder\\Gr\xFCn.png");
    // A path that does not fit the host's field is not handed over.
    const std::wstring longPath = L"/" + std::wstring(1500, L'd') + L"/wood.jpg";
    EXPECT_EQ(textureLine(longPath), platform::wideToAnsi(longPath));
    // There are three texture lines but only two lookups, for missing.png and the non-ASCII path;
    // the long path stays in its own ANSI form.
    EXPECT_EQ(host.state.calls.count("ProTexturePathGet"), 2);
    expectClean();
}

TEST_F(WriteMaterialTest, WithoutASceneNothingIsWritten)
{
    CreoPlugin& plugin = currentPlugin();
    plugin.requestClient = nullptr;
    writeMaterial(plugin, "bolt", MaterialRecord{});  // no client: nothing to do

    // The factory is built with null and is only asked openScene; nothing else is called on it.
    client_fakes::RecordingFactory noScene(nullptr);
    tnx::tnxSceneapi_oo client(noScene);
    plugin.requestClient = &client;
    writeMaterial(plugin, "bolt", MaterialRecord{});
    plugin.requestClient = nullptr;
    EXPECT_EQ(noScene.ownCalls, (std::vector<std::string>{"openScene"}));
}

TEST_F(WriteMaterialTest, PlainBlockByteForByte)
{
    std::string bytes;
    const scenereader::Scene scene = writeFileWith(MaterialRecord{}, bytes);
    // In the text form, floats print with six significant digits, so 128/255 shows as 0.501961,
    // and each parameter ends with a comma.
    EXPECT_EQ(objectBlock(bytes), "object \"bolt\" {\n"
                                  " material \"bolt:color:128:128:128\" {\n"
                                  "  surface   \"tnx_diffuse\" {\n"
                                  "   \"diffuse\" 0.501961 0.501961 0.501961,\n"
                                  "  }  \n"
                                  " }\n"
                                  "}\n");
    // Read back, the block must parse to the same material name, shader type and diffuse value.
    const scenereader::Node& material = scene.find("object", "bolt")->child("material");
    EXPECT_EQ(material.name, "bolt:color:128:128:128");
    const scenereader::Node& shader = material.param("surface").shaderNode();
    EXPECT_EQ(shader.type, "tnx_diffuse");
    EXPECT_EQ(shader.param("diffuse").floats(), (std::vector<float>{0.501961f, 0.501961f, 0.501961f}));
}

TEST_F(WriteMaterialTest, TexturedBlockByteForByte)
{
    std::string bytes;
    // Colour 1.0, 0.5 and 0.0 gives channels 255, 128 and 0.
    const scenereader::Scene scene = writeFileWith(record(1.0, 0.5, 0.0, 1.0f, "Oak", L"/maps/oak.png"), bytes);
    // The texture is not found: the record's own path stands.
    EXPECT_EQ(objectBlock(bytes), "object \"bolt\" {\n"
                                  " material \"bolt:oak:255:128:0\" {\n"
                                  "  surface   \"tnx_advanced\" {\n"
                                  "   \"diffuse\" 1 0.501961 0,\n"
                                  "   \"specular\" 0 0 0,\n"
                                  "   \"fresnel\" on,\n"
                                  "   \"roughness\" 0,\n"
                                  "   \"ior\" 1.5,\n"
                                  "   \"glossy\" on,\n"
                                  "   \"glossy_samples\" 9,\n"
                                  "   \"alpha\" 1,\n"
                                  "   \"diffuse\" !  \"texture2_rgb\" {\n"
                                  "    \"uv_projection\" 4,\n"
                                  "    \"uv_flags\" 44,\n"
                                  "    \"default_color\" 0 0 0,\n"
                                  "    \"texture\" \"/maps/oak.png\",\n"
                                  "   } ,\n"
                                  "  }  \n"
                                  " }\n"
                                  "}\n");
    const scenereader::Node& material = scene.find("object", "bolt")->child("material");
    EXPECT_EQ(material.name, "bolt:oak:255:128:0");
    const scenereader::Node& shader = material.param("surface").shaderNode();
    EXPECT_EQ(shader.type, "tnx_advanced");
    // The diffuse colour first, then the link that replaces it.
    const std::vector<const scenereader::Param*> diffuse = shader.paramsNamed("diffuse");
    ASSERT_EQ(diffuse.size(), 2u);
    EXPECT_EQ(diffuse[0]->value.floats(), (std::vector<float>{1.0f, 0.501961f, 0.0f}));
    // The second diffuse is a link, not a value, and its node is the texture shader.
    ASSERT_TRUE(diffuse[1]->value.link);
    const scenereader::Node& texture = diffuse[1]->value.shaderNode();
    EXPECT_EQ(texture.type, "texture2_rgb");
    EXPECT_EQ(texture.param("texture").asString(), "/maps/oak.png");
}

}  // namespace
