// Fixture readers of appearances and textures.
//
// Inside <creo_session> (session-wide):
//
//   <default_appearance name="ref_grey" label="Grey"   the host's default appearance
//       rgb="0.6 0.6 0.6" diffuse="0.9"                (ProSurfaceAppearancepropsGet
//       texture="paper.png"/>                          of no item); attributes as for
//                                                      <appearance>; absent: the query fails
//   <texture_folder path="textures"/>                  where ProTexturePathGet finds a
//                                                      bare file name, searched in order;
//                                                      relative to the fixture file's folder
//
// Inside <model>:
//
//   <appearance surface="12"                           surface: a surface id of this model;
//       name="paint" label="Red_Paint"                 absent: the model's own appearance
//       rgb="1 0 0" diffuse="0.8"                      (its model item). name absent or
//       texture="wood.jpg"/>                           empty: no appearance of its own (the
//                                                      query answers with an empty name);
//                                                      label default empty; rgb 0..1, default
//                                                      0.5 0.5 0.5; diffuse 0..1, default 1;
//                                                      texture: the colour texture file name
//                                                      (ProSurfaceTexturepropsGet), absent:
//                                                      that query fails for the item. An item
//                                                      without <appearance>: both queries fail.
//   <visible_appearance path="4 7" surface="12"        object toolkit: the appearance visible
//       label="Gold" rgb="1 0.8 0" diffuse="0.9"/>     on surface 12 (an id in the component's
//                                                      own model) through the component path
//                                                      4 7 of this model; declared in the top
//                                                      model; path absent: the model itself.
//                                                      Absent: no visible appearance.
//   <visible_texture path="4 7" surface="12"           object toolkit: a visible texture there,
//       file="C:\maps\wood.png"/>                      in order; file: its file path as the
//                                                      toolkit gives it (any text). None: no
//                                                      visible textures.
//
// Items: ProMdlToModelitem gives a model's item with the model's type (1
// assembly, 2 part); every other item is taken as a surface of its owner by
// its id, so surface items must carry another type. A bare texture file name
// resolves through <texture_folder> to a real file; a name with a folder
// resolves when that file exists. Faults: failFunction
// with "ProSurfaceAppearancepropsGet" / "ProSurfaceTexturepropsGet" and the
// subject "model:surface id", the model's name, or "default"; object toolkit
// functions ("OtkSelectionVisibleAppearanceGet", ...) raise for every subject
// or for "model:surface id" of the selected surface.
#include <cmath>
#include <locale>
#include <sstream>

#include "fixture_reader.h"
#include "model_appearances.h"
#include "platform/text.h"

namespace sim {

namespace {

// `count` numbers from the attribute, each within [low, high]; `fallback` when absent.
std::vector<double> numbers(const FixtureElement& e, const char* attribute, std::size_t count, double low, double high,
                            const std::vector<double>& fallback)
{
    if (!e.has(attribute))
        return fallback;
    std::istringstream in(e.text(attribute));
    in.imbue(std::locale::classic());
    std::vector<double> values;
    double value = 0.0;
    while (in >> value)
        values.push_back(value);
    std::string rest;
    in.clear();
    const bool trailing = static_cast<bool>(in >> rest);
    if (trailing || values.size() != count)
        e.fail(std::string(attribute) + " needs " + std::to_string(count) + " number(s)");
    for (double v : values)
        if (!std::isfinite(v) || v < low || v > high)
            e.fail(std::string(attribute) + " must lie between 0 and 1");
    return values;
}

// A text that a host field of PRO_PATH_SIZE holds with its terminator.
std::wstring fieldText(const FixtureElement& e, const char* attribute)
{
    std::wstring text = platform::utf8ToWide(e.text(attribute));
    if (text.size() >= static_cast<std::size_t>(PRO_PATH_SIZE))
        e.fail(std::string(attribute) + " does not fit the host's field of " + std::to_string(PRO_PATH_SIZE) +
               " characters");
    return text;
}

Appearance readAppearance(const FixtureElement& e)
{
    Appearance appearance;
    appearance.name = fieldText(e, "name");
    appearance.label = fieldText(e, "label");
    const std::vector<double> rgb = numbers(e, "rgb", 3, 0.0, 1.0, {0.5, 0.5, 0.5});
    for (int i = 0; i < 3; ++i)
        appearance.rgb[i] = rgb[static_cast<std::size_t>(i)];
    appearance.diffuse = numbers(e, "diffuse", 1, 0.0, 1.0, {1.0})[0];
    appearance.hasTexture = e.has("texture");
    appearance.textureFile = e.text("texture");
    if (appearance.textureFile.size() >= static_cast<std::size_t>(PRO_PATH_SIZE))
        e.fail("texture does not fit the host's field of " + std::to_string(PRO_PATH_SIZE) + " bytes");
    return appearance;
}

VisibleSurfaceKey visibleKey(const FixtureElement& e)
{
    if (!e.has("surface"))
        e.fail("needs a surface");
    return VisibleSurfaceKey(e.integers("path"), e.integer("surface", 0));
}

}  // namespace

void registerAppearanceReaders(FixtureReaders& readers)
{
    readers.addSessionElement("default_appearance", [](const FixtureElement& e, FixtureBuild& build) {
        e.allowAttributes({"name", "label", "rgb", "diffuse", "texture"});
        SessionAppearances& session = build.sessionAreas().area<SessionAppearances>();
        if (session.hasDefault)
            e.fail("two default appearances");
        session.hasDefault = true;
        session.defaultAppearance = readAppearance(e);
    });
    readers.addSessionElement("texture_folder", [](const FixtureElement& e, FixtureBuild& build) {
        e.allowAttributes({"path"});
        build.sessionAreas().area<SessionAppearances>().textureFolders.push_back(build.resolvePath(e.required("path")));
    });

    readers.addModelElement("appearance", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"surface", "name", "label", "rgb", "diffuse", "texture"});
        ModelAppearances& appearances = model.area<ModelAppearances>();
        if (!e.has("surface")) {
            if (appearances.hasOwn)
                e.fail("two appearances of model " + model.name);
            appearances.hasOwn = true;
            appearances.own = readAppearance(e);
            return;
        }
        const int surface = e.integer("surface", 0);
        if (!appearances.surfaces.emplace(surface, readAppearance(e)).second)
            e.fail("two appearances of surface " + std::to_string(surface));
    });
    readers.addModelElement("visible_appearance", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"path", "surface", "label", "rgb", "diffuse"});
        VisibleAppearance visible;
        visible.label = platform::utf8ToWide(e.text("label"));
        const std::vector<double> rgb = numbers(e, "rgb", 3, 0.0, 1.0, {0.5, 0.5, 0.5});
        for (int i = 0; i < 3; ++i)
            visible.rgb[i] = rgb[static_cast<std::size_t>(i)];
        visible.diffuse = numbers(e, "diffuse", 1, 0.0, 1.0, {1.0})[0];
        if (!model.area<ModelAppearances>().visibleAppearances.emplace(visibleKey(e), visible).second)
            e.fail("two visible appearances of one surface and path");
    });
    readers.addModelElement("visible_texture", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"path", "surface", "file"});
        if (!e.has("file"))
            e.fail("needs a file");
        model.area<ModelAppearances>().visibleTextures[visibleKey(e)].push_back(platform::utf8ToWide(e.text("file")));
    });
}

}  // namespace sim
