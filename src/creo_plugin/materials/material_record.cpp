#include "materials/material_record.h"

#include "core/creo_plugin.h"
#include "platform/text.h"
#include "materials/texture_path.h"
#include "host/object_toolkit.h"
#include "host/pro_toolkit.h"

#include <algorithm>
#include <type_traits>

namespace {

// The UTF-16 code units of a wide text one by one: wchar_t holds them on
// Windows and whole code points elsewhere, which are split into surrogate
// pairs here. A value beyond Unicode comes whole, after every code unit.
class Utf16Units {
public:
    explicit Utf16Units(const std::wstring& text) : text_(text) {}

    // False at the end.
    bool next(unsigned long& unit)
    {
        if (trail_ != 0) {
            unit = trail_;
            trail_ = 0;
            return true;
        }
        if (index_ == text_.size()) {
            return false;
        }
        const auto c = static_cast<unsigned long>(static_cast<std::make_unsigned<wchar_t>::type>(text_[index_++]));
        if (c > 0xFFFFu && c <= 0x10FFFFu) {
            unit = 0xD800u + ((c - 0x10000u) >> 10);
            trail_ = 0xDC00u + ((c - 0x10000u) & 0x3FFu);
            return true;
        }
        unit = c;
        return true;
    }

private:
    const std::wstring& text_;
    size_t index_ = 0;
    unsigned long trail_ = 0;
};

int compareCodeUnits(const std::wstring& a, const std::wstring& b)
{
    Utf16Units unitsOfA(a);
    Utf16Units unitsOfB(b);
    for (;;) {
        unsigned long ua = 0;
        unsigned long ub = 0;
        const bool moreA = unitsOfA.next(ua);
        const bool moreB = unitsOfB.next(ub);
        if (!moreA || !moreB) {
            return moreA == moreB ? 0 : (moreA ? 1 : -1);
        }
        if (ua != ub) {
            return ua < ub ? -1 : 1;
        }
    }
}

}  // namespace

bool MaterialRecordOrder::operator()(const MaterialRecord& a, const MaterialRecord& b) const
{
    if (a.red != b.red)
        return a.red < b.red;
    if (a.green != b.green)
        return a.green < b.green;
    if (a.blue != b.blue)
        return a.blue < b.blue;
    if (a.intensity != b.intensity)
        return a.intensity < b.intensity;
    // std::string compares as unsigned bytes (char_traits<char>::lt).
    const int byName = a.name.compare(b.name);
    if (byName != 0)
        return byName < 0;
    return compareCodeUnits(a.texture, b.texture) < 0;
}

namespace {

// A zero-terminated text in a fixed host field, never read past the field.
template <typename Char, size_t Size>
std::basic_string<Char> fieldText(const Char (&field)[Size])
{
    return std::basic_string<Char>(field, std::find(field, field + Size, Char(0)));
}

// An image file the renderer reads: one of these extensions anywhere in the
// path, in lower case only.
bool isImagePath(const xstring& path)
{
    for (const wchar_t* extension : {L".png", L".gif", L".jpg", L".tif", L".bmp"}) {
        if (path.Pos(extension) >= 0) {
            return true;
        }
    }
    return false;
}

// The assembly-level road: the appearance and textures the object toolkit
// shows on the surface along the component path. Sets record's colour,
// intensity and name when an appearance is visible (and then answers true),
// and its texture from the last visible texture that is an image. Raises
// ObjectToolkitError; every reference obtained is released however it ends.
bool readVisibleMaterial(const ProGeomitem& surfaceItem, const ComponentPath& componentPath, MaterialRecord& record)
{
    const pfcComponentPath path =
        pfcComponentPath::cast(wfcGetObjectFromHandle(OTK_HANDLE_COMPONENT_PATH, &componentPath));
    const pfcSurface surface = pfcSurface::cast(wfcGetObjectFromHandle(OTK_HANDLE_MODEL_ITEM, &surfaceItem));
    if (!path || !surface) {
        return false;
    }
    const wfcWSelection selection = wfcWSelection::cast(pfcSelect::CreateModelItemSelection(surface, path));
    if (!selection) {
        return false;
    }

    bool found = false;
    if (const wfcAppearance appearance = selection.GetVisibleAppearance()) {
        const pfcColorRGB color = appearance.GetRGBColor();
        record.intensity = static_cast<float>(appearance.GetDiffuse());
        record.red = color.GetRed();
        record.green = color.GetGreen();
        record.blue = color.GetBlue();
        record.name = appearance.GetLabel().CastToCString();
        found = true;
    }

    if (const wfcTextures textures = selection.GetVisibleTextures()) {
        const int count = textures.length();
        for (int i = 0; i < count; ++i) {
            xstring file = textures.item(i).GetFilePath();
            if (file.IsEmpty()) {
                continue;
            }
            if (file.Pos(L"\\") < 0 && file.Pos(L"/") < 0) {
                // A bare file name: where the host finds it.
                std::wstring full;
                if (lookUpTexturePath(file.CastToCWString(), full) && !full.empty()) {
                    file = full.c_str();
                }
            }
            if (!file.IsEmpty() && isImagePath(file)) {
                record.texture = file.CastToCWString();
            }
        }
    }
    return found;
}

// The host's appearance record of an item (null: the default appearance),
// when the query succeeds and the appearance has a name.
bool namedAppearance(ProModelitem* item, ProSurfaceAppearanceProps& props)
{
    props = ProSurfaceAppearanceProps{};
    return ProSurfaceAppearancepropsGet(item, &props) == PRO_TK_NO_ERROR && !fieldText(props.name).empty();
}

bool textureOf(ProModelitem* item, ProSurfaceTextureProps& props)
{
    props = ProSurfaceTextureProps{};
    return ProSurfaceTexturepropsGet(item, &props) == PRO_TK_NO_ERROR;
}

}  // namespace

MaterialRecord materialFromAppearance(CreoPlugin& plugin, const ProGeomitem* surfaceItem,
                                      const ComponentPath& componentPath,
                                      const ProSurfaceAppearanceProps* modelAppearance,
                                      const ProSurfaceTextureProps* modelTexture)
{
    MaterialRecord record;

    if (plugin.pluginSettings.useAssemblyMaterials && surfaceItem) {
        MaterialRecord visible = record;
        try {
            if (readVisibleMaterial(*surfaceItem, componentPath, visible)) {
                return visible;
            }
            record.texture = visible.texture;
        } catch (const ObjectToolkitError&) {
            // The toolkit failed: what it gave is dropped and the surface's
            // own appearance decides.
        }
    }

    // The surface road: the surface's own appearance, the model's, or the
    // host's default one, the first that applies.
    ProModelitem item = surfaceItem ? *surfaceItem : ProModelitem{};
    ProModelitem* itemOrNone = surfaceItem ? &item : nullptr;
    ProSurfaceAppearanceProps ownAppearance{};
    ProSurfaceTextureProps ownTexture{};
    const ProSurfaceAppearanceProps* appearance = nullptr;
    const ProSurfaceTextureProps* texture = nullptr;
    if (namedAppearance(itemOrNone, ownAppearance)) {
        appearance = &ownAppearance;
        texture = textureOf(itemOrNone, ownTexture) ? &ownTexture : nullptr;
    } else if (modelAppearance) {
        appearance = modelAppearance;
        texture = modelTexture;
    } else if (namedAppearance(nullptr, ownAppearance)) {
        appearance = &ownAppearance;
        texture = textureOf(nullptr, ownTexture) ? &ownTexture : nullptr;
    } else {
        return record;
    }

    record.intensity = static_cast<float>(appearance->diffuse);
    record.red = appearance->colorRgb[0];
    record.green = appearance->colorRgb[1];
    record.blue = appearance->colorRgb[2];
    const std::wstring label = fieldText(appearance->label);
    if (!label.empty()) {
        record.name = platform::wideToAnsi(label);
    }

    if (texture) {
        ProPath fileName = {};
        hostNarrowToWide(fileName, fieldText(texture->colorTextureFile).c_str(), PRO_PATH_SIZE);
        std::wstring path;
        if (lookUpTexturePath(fileName, path)) {
            record.texture = path;
        }
    }
    return record;
}
