/*
 * Implements the object toolkit classes over the plain Otk host functions. Each call that hands
 * out an object goes through handedOut, which wraps the returned handle in its owning class before
 * checking the status. Each wide text goes through hostText, which copies the text and then frees
 * the host's string. A failing status then raises ObjectToolkitError, naming the host function. A
 * cast asks OtkObjectCast for a new reference and leaves the caller's source reference as it was.
 */
#include "host/object_toolkit.h"

#include <cstring>

// The message carries the function name and the numeric status, so catching code can report either
// through what() or through the accessors.
ObjectToolkitError::ObjectToolkitError(const std::string& function, ProError status)
    : std::runtime_error("object toolkit: " + function + " failed with status " + std::to_string(status)),
      function_(function), status_(status)
{}

xstring& xstring::operator=(const wchar_t* text)
{
    // A null text becomes empty, as it does in the constructor.
    text_ = text ? text : L"";
    return *this;
}

int xstring::Pos(const wchar_t* part) const
{
    // A null part counts as not found and gives -1.
    const std::size_t at = part ? text_.find(part) : std::wstring::npos;
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

std::string xstring::CastToCString() const
{
    // Four bytes per wide character hold any character's 8-bit form, so the
    // toolkit's conversion never cuts.
    std::string narrow(4 * text_.size() + 1, '\0');
    hostWideToNarrow(&narrow[0], text_.c_str(), static_cast<int>(narrow.size()));
    // Shrinks the string to the converted length, dropping the zero padding after the terminator.
    narrow.resize(std::strlen(narrow.c_str()));
    return narrow;
}

namespace otk {

void check(ProError status, const char* function)
{
    // Only PRO_TK_NO_ERROR passes, so the codes a trampoline returns for a missing host function
    // raise here too.
    if (status != PRO_TK_NO_ERROR) {
        throw ObjectToolkitError(function, status);
    }
}

namespace {

// Holds what a host call handed out before its status is checked, so that a
// failing call never leaves a reference behind.
template <typename Object, typename Call>
Object handedOut(Call call, const char* function)
{
    OtkObject handle = nullptr;
    const ProError status = call(&handle);
    // The handle is owned before the check, so a throw still releases whatever the host handed
    // out; on success a null handle gives an empty object.
    Object object(handle);
    check(status, function);
    return object;
}

// A text the host hands out as a wide string, copied and given back.
template <typename Call>
xstring hostText(Call call, const char* function)
{
    wchar_t* text = nullptr;
    const ProError status = call(&text);
    // Frees the host's string when the function returns or when check throws, after the text has
    // been copied.
    const Held<wchar_t*, ProWstringFree> held(text);
    xstring value(text);
    check(status, function);
    return value;
}

}  // namespace

OtkObject castHandle(const Reference& object, int classId)
{
    // An empty reference casts to none without calling the host.
    if (!object) {
        return nullptr;
    }
    Reference cast = handedOut<Reference>([&](OtkObject* out) { return OtkObjectCast(object.get(), classId, out); },
                                          "OtkObjectCast");
    // Ownership of the new reference passes to the caller; the cast functions take it over by
    // constructing their class from it.
    return cast.release();
}

}  // namespace otk

pfcObject wfcGetObjectFromHandle(int handleKind, const void* handle)
{
    return otk::handedOut<pfcObject>([&](OtkObject* out) { return OtkObjectFromHandle(handleKind, handle, out); },
                                     "OtkObjectFromHandle");
}

pfcComponentPath pfcComponentPath::cast(const otk::Reference& object)
{
    return pfcComponentPath(otk::castHandle(object, OTK_CLASS_COMPONENT_PATH));
}

pfcSurface pfcSurface::cast(const otk::Reference& object)
{
    return pfcSurface(otk::castHandle(object, OTK_CLASS_SURFACE));
}

wfcWSelection wfcWSelection::cast(const otk::Reference& object)
{
    return wfcWSelection(otk::castHandle(object, OTK_CLASS_WSELECTION));
}

pfcSelection pfcSelect::CreateModelItemSelection(const pfcSurface& item, const pfcComponentPath& path)
{
    return otk::handedOut<pfcSelection>(
        [&](OtkObject* out) { return OtkModelItemSelectionCreate(item.get(), path.get(), out); },
        "OtkModelItemSelectionCreate");
}

namespace {

// One colour channel: 0 red, 1 green, 2 blue.
double channelOf(const pfcColorRGB& color, int channel)
{
    double rgb[3] = {};
    // Each getter asks the host for all three channels and keeps one, so reading a whole colour
    // takes three host calls.
    otk::check(OtkColorRGBGet(color.get(), &rgb[0], &rgb[1], &rgb[2]), "OtkColorRGBGet");
    return rgb[channel];
}

}  // namespace

double pfcColorRGB::GetRed() const { return channelOf(*this, 0); }
double pfcColorRGB::GetGreen() const { return channelOf(*this, 1); }
double pfcColorRGB::GetBlue() const { return channelOf(*this, 2); }

pfcColorRGB wfcAppearance::GetRGBColor() const
{
    return otk::handedOut<pfcColorRGB>([this](OtkObject* out) { return OtkAppearanceRGBColorGet(get(), out); },
                                       "OtkAppearanceRGBColorGet");
}

double wfcAppearance::GetDiffuse() const
{
    double diffuse = 0.0;
    otk::check(OtkAppearanceDiffuseGet(get(), &diffuse), "OtkAppearanceDiffuseGet");
    return diffuse;
}

xstring wfcAppearance::GetLabel() const
{
    return otk::hostText([this](wchar_t** out) { return OtkAppearanceLabelGet(get(), out); }, "OtkAppearanceLabelGet");
}

xstring wfcTexture::GetFilePath() const
{
    return otk::hostText([this](wchar_t** out) { return OtkTextureFilePathGet(get(), out); }, "OtkTextureFilePathGet");
}

int wfcTextures::length() const
{
    int count = 0;
    // The count is returned only after the status passes; item then takes indices that the caller
    // keeps below it.
    otk::check(OtkSequenceLengthGet(get(), &count), "OtkSequenceLengthGet");
    return count;
}

wfcTexture wfcTextures::item(int index) const
{
    return otk::handedOut<wfcTexture>([&](OtkObject* out) { return OtkSequenceItemGet(get(), index, out); },
                                      "OtkSequenceItemGet");
}

wfcAppearance wfcWSelection::GetVisibleAppearance() const
{
    // The host returns 0 with a null handle when nothing is visible, so the result is an empty
    // appearance rather than an exception.
    return otk::handedOut<wfcAppearance>(
        [this](OtkObject* out) { return OtkSelectionVisibleAppearanceGet(get(), out); },
        "OtkSelectionVisibleAppearanceGet");
}

wfcTextures wfcWSelection::GetVisibleTextures() const
{
    // As with the appearance, no visible textures gives an empty sequence, which callers test
    // before calling length.
    return otk::handedOut<wfcTextures>([this](OtkObject* out) { return OtkSelectionVisibleTexturesGet(get(), out); },
                                       "OtkSelectionVisibleTexturesGet");
}
