/*
 * Writes one material block through the scene writer. The record's colour is scaled by its
 * intensity into three 8-bit channels. Those channels build both the material's lower-case name
 * and its diffuse colour, so two records with the same label that round to the same channels get
 * the same name. Without a texture the surface shader is a plain diffuse one. With a texture, an
 * inline texture shader is written first and its captured text is linked into an advanced shader's
 * diffuse input.
 */
#include "materials/material_definition.h"

#include "core/creo_plugin.h"
#include "platform/text.h"
#include "materials/texture_path.h"

#include "tnxScene_api.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Truncation toward zero, defined for every value: NaN gives 0, values past
// the int range the nearest end of it.
int truncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Each bound is compared in double before the cast, because converting an out-of-range
    // floating value to int is undefined behaviour.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// A colour channel 0..255 scaled by the intensity: rounded to 8 bits first,
// scaled in single precision, rounded again.
int channelOf(double colour, float intensity)
{
    // Worked example: colour 0.5 gives 0.5 * 255 + 0.5 = 128.0, so k = 128. With intensity 0.8 the
    // product is 102.4f, and 102.4 + 0.5 truncates to 102.
    const int k = truncateToInt(colour * 255.0 + 0.5);
    const float scaled = static_cast<float>(k) * intensity;
    return truncateToInt(static_cast<double>(scaled) + 0.5);
}

// "model:label:R:G:B" with separate materials, else "label:R:G:B", lower case.
std::string materialName(const char* modelName, const std::string& label, const int channels[3], bool separate)
{
    std::string name;
    if (separate) {
        // A null model name still adds the separator, so the name then begins with ":".
        name = std::string(modelName ? modelName : "") + ":";
    }
    name += label;
    for (int i = 0; i < 3; ++i) {
        name += ":" + std::to_string(channels[i]);
    }
    // Each char goes through unsigned char, since std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// The inline texture shader on the record's image; its captured text.
TextBlob* writeTextureShader(tnxScene_api& scene, const std::wstring& texture)
{
    std::wstring path = texture;
    std::wstring found;
    // A successful lookup replaces the record's path even when the answer is empty. A failed
    // lookup keeps the path as the record gives it.
    if (lookUpTexturePath(texture, found)) {
        path = found;
    }
    const std::string ansiPath = platform::wideToAnsi(path);

    const int projection = 4;
    const int flags = 44;
    const float black[3] = {0.0f, 0.0f, 0.0f};
    scene.beginShader(nullptr, "texture2_rgb");
    scene.setParameter("uv_projection", ValueKinds::kInt, &projection);
    scene.setParameter("uv_flags", ValueKinds::kInt, &flags);
    scene.setParameter("default_color", ValueKinds::kFloat3, black);
    scene.setParameter("texture", ValueKinds::kString, ansiPath.c_str());
    scene.endShader();
    return scene.shaderText();
}

}  // namespace

void writeMaterial(CreoPlugin& plugin, const char* modelName, const MaterialRecord& record)
{
    tnxScene_api* scene = plugin.sceneWriter();
    if (!scene) {
        return;
    }

    // The channels, not the raw colour, feed the name and the diffuse colour, so both agree with
    // the rounding.
    const int channels[3] = {channelOf(record.red, record.intensity), channelOf(record.green, record.intensity),
                             channelOf(record.blue, record.intensity)};
    // Diffuse is each channel over 255; for example, 102 gives 0.4.
    const float diffuse[3] = {static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
                              static_cast<float>(channels[2]) / 255.0f};
    const std::string name = materialName(modelName, record.name, channels, plugin.pluginSettings.separateMaterials);

    // The material is opened before the texture shader is written, so that shader's text belongs
    // to this material block.
    scene->beginMaterial(name.c_str(), true);
    TextBlob* texture = record.texture.empty() ? nullptr : writeTextureShader(*scene, record.texture);
    if (texture) {
        const float black[3] = {0.0f, 0.0f, 0.0f};
        const int on = 1;
        const float roughness = 0.0f;
        const float ior = 1.5f;
        const int glossySamples = 9;
        const float alpha = 1.0f;
        scene->beginShader(nullptr, "tnx_advanced");
        scene->setParameter("diffuse", ValueKinds::kFloat3, diffuse);
        scene->setParameter("specular", ValueKinds::kFloat3, black);
        scene->setParameter("fresnel", ValueKinds::kBool, &on);
        scene->setParameter("roughness", ValueKinds::kFloat, &roughness);
        scene->setParameter("ior", ValueKinds::kFloat, &ior);
        scene->setParameter("glossy", ValueKinds::kBool, &on);
        scene->setParameter("glossy_samples", ValueKinds::kInt, &glossySamples);
        scene->setParameter("alpha", ValueKinds::kFloat, &alpha);
        scene->linkShaderText("diffuse", texture);
    } else {
        scene->beginShader(nullptr, "tnx_diffuse");
        scene->setParameter("diffuse", ValueKinds::kFloat3, diffuse);
    }
    // The surface shader's text is taken before it is ended and is assigned to the surface role
    // only after endShader.
    TextBlob* surface = scene->shaderText();
    scene->endShader();
    scene->assignShaderText(ShaderRoles::kSurface, surface);
    scene->endMaterial();
}
