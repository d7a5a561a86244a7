// The plug-in's side of the host's object toolkit: classes that behave like
// the kit over the plain functions of object_toolkit_functions.h.
//
// Objects are counted references: each class holds one reference and
// releases it when it goes (also while an exception unwinds); an empty
// object stands for "none". Every getter hands out a new reference. A
// failure of the toolkit, or a host that lacks one of its functions, raises
// ObjectToolkitError.
//
//   pfcComponentPath path = pfcComponentPath::cast(wfcGetObjectFromHandle(OTK_HANDLE_COMPONENT_PATH, &componentPath));
//   pfcSurface surface = pfcSurface::cast(wfcGetObjectFromHandle(OTK_HANDLE_MODEL_ITEM, &item));
//   wfcWSelection selection = wfcWSelection::cast(pfcSelect::CreateModelItemSelection(surface, path));
//   wfcAppearance appearance = selection.GetVisibleAppearance();  // may be empty
#pragma once

#include "host/held.h"
#include "host/pro_toolkit.h"

#include <stdexcept>
#include <string>

// The toolkit's failure: the host function that failed and its status.
class ObjectToolkitError : public std::runtime_error {
public:
    ObjectToolkitError(const std::string& function, ProError status);
    const std::string& function() const { return function_; }
    ProError status() const { return status_; }

private:
    std::string function_;
    ProError status_;
};

// The toolkit's text value.
class xstring {
public:
    xstring() = default;
    xstring(const wchar_t* text) : text_(text ? text : L"") {}
    xstring& operator=(const wchar_t* text);

    bool IsEmpty() const { return text_.empty(); }
    // Position of the first occurrence of `part`, -1 when it does not occur.
    int Pos(const wchar_t* part) const;
    // The toolkit's 8-bit form (hostWideToNarrow's conversion), whole.
    std::string CastToCString() const;
    const wchar_t* CastToCWString() const { return text_.c_str(); }

private:
    std::wstring text_;
};

namespace otk {

// One counted reference to an object of the toolkit, or none; released
// with OtkObjectRelease.
typedef Held<OtkObject, OtkObjectRelease> Reference;

// Raises ObjectToolkitError for a status other than 0.
void check(ProError status, const char* function);

// A new reference to the object as class `classId`; null when the object is
// none or of another class.
OtkObject castHandle(const Reference& object, int classId);

}  // namespace otk

class pfcObject : public otk::Reference {
public:
    using otk::Reference::Reference;
};

// The kit's object for a host record: kind OTK_HANDLE_COMPONENT_PATH with a
// ComponentPath*, OTK_HANDLE_MODEL_ITEM with a ProModelitem*.
pfcObject wfcGetObjectFromHandle(int handleKind, const void* handle);

class pfcComponentPath : public otk::Reference {
public:
    using otk::Reference::Reference;
    static pfcComponentPath cast(const otk::Reference& object);
};

class pfcSurface : public otk::Reference {
public:
    using otk::Reference::Reference;
    static pfcSurface cast(const otk::Reference& object);
};

class pfcSelection : public otk::Reference {
public:
    using otk::Reference::Reference;
};

namespace pfcSelect {
pfcSelection CreateModelItemSelection(const pfcSurface& item, const pfcComponentPath& path);
}

class pfcColorRGB : public otk::Reference {
public:
    using otk::Reference::Reference;
    double GetRed() const;
    double GetGreen() const;
    double GetBlue() const;
};

class wfcAppearance : public otk::Reference {
public:
    using otk::Reference::Reference;
    pfcColorRGB GetRGBColor() const;
    double GetDiffuse() const;
    xstring GetLabel() const;
};

class wfcTexture : public otk::Reference {
public:
    using otk::Reference::Reference;
    xstring GetFilePath() const;
};

class wfcTextures : public otk::Reference {
public:
    using otk::Reference::Reference;
    int length() const;
    wfcTexture item(int index) const;
};

class wfcWSelection : public otk::Reference {
public:
    using otk::Reference::Reference;
    static wfcWSelection cast(const otk::Reference& object);
    wfcAppearance GetVisibleAppearance() const;  // none when nothing is visible
    wfcTextures GetVisibleTextures() const;      // none when there are none
};
