// The host's object toolkit as it crosses the host boundary: plain functions
// on counted object handles, listed like the toolkit functions
// (pro_functions.h, whose table takes this one in) and reached through the
// same host kit lookup ("OtkObjectRelease_v"). The plug-in uses them through
// the kit classes of object_toolkit.h only.
//
// Every handle a function hands out is one counted reference, released with
// OtkObjectRelease; a cast hands out a reference of its own. A function that
// hands out "none" sets the handle to null and returns 0. Any other result
// than 0 is the toolkit's failure, which the kit classes raise as an
// exception; no exception and no C++ object crosses the boundary. Texts come
// as host wide strings, released with ProWstringFree.
#pragma once

#include "host/pro_types.h"

typedef struct OtkObjectOpaque* OtkObject;

// What OtkObjectFromHandle is given: a ProModelitem* or a ComponentPath*.
enum : int { OTK_HANDLE_MODEL_ITEM = 1, OTK_HANDLE_COMPONENT_PATH = 3 };

// The classes an object can be cast to.
enum : int {
    OTK_CLASS_COMPONENT_PATH = 1,
    OTK_CLASS_MODEL_ITEM = 2,
    OTK_CLASS_SURFACE = 3,  // a model item that is a surface
    OTK_CLASS_SELECTION = 4,
    OTK_CLASS_WSELECTION = 5,  // a selection's extended interface
    OTK_CLASS_APPEARANCE = 6,
    OTK_CLASS_COLOR_RGB = 7,
    OTK_CLASS_TEXTURES = 8,  // a sequence of textures
    OTK_CLASS_TEXTURE = 9
};

#define OBJECT_TOOLKIT_FUNCTIONS(X)                                                                                    \
    /* the kit's object for a host record; none when the host has no object for it */                                  \
    X(OtkObjectFromHandle, NONE, NEWER, (int handleKind, const void* handle, OtkObject* object),                       \
      (handleKind, handle, object))                                                                                    \
    /* a new reference as that class; none when the object is of another class */                                      \
    X(OtkObjectCast, NONE, NEWER, (OtkObject object, int classId, OtkObject* cast), (object, classId, cast))           \
    X(OtkObjectRelease, NONE, NEWER, (OtkObject object), (object))                                                     \
    /* a selection of a model item as it lies along a component path */                                                \
    X(OtkModelItemSelectionCreate, NONE, NEWER, (OtkObject modelItem, OtkObject componentPath, OtkObject * selection), \
      (modelItem, componentPath, selection))                                                                           \
    X(OtkSelectionVisibleAppearanceGet, NONE, NEWER, (OtkObject selection, OtkObject * appearance),                    \
      (selection, appearance))                                                                                         \
    X(OtkSelectionVisibleTexturesGet, NONE, NEWER, (OtkObject selection, OtkObject * textures), (selection, textures)) \
    X(OtkAppearanceRGBColorGet, NONE, NEWER, (OtkObject appearance, OtkObject * color), (appearance, color))           \
    X(OtkAppearanceDiffuseGet, NONE, NEWER, (OtkObject appearance, double* diffuse), (appearance, diffuse))            \
    X(OtkAppearanceLabelGet, NONE, NEWER, (OtkObject appearance, wchar_t * *label), (appearance, label))               \
    X(OtkColorRGBGet, NONE, NEWER, (OtkObject color, double* red, double* green, double* blue),                        \
      (color, red, green, blue))                                                                                       \
    X(OtkSequenceLengthGet, NONE, NEWER, (OtkObject sequence, int* length), (sequence, length))                        \
    X(OtkSequenceItemGet, NONE, NEWER, (OtkObject sequence, int index, OtkObject* item), (sequence, index, item))      \
    X(OtkTextureFilePathGet, NONE, NEWER, (OtkObject texture, wchar_t * *path), (texture, path))
