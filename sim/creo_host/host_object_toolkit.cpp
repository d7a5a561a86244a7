// The object toolkit: objects for component paths and model items, a model
// item's selection along a path, and the appearance and textures visible
// through it (fixture_appearances.cpp). Every handle handed out is one
// reference, a host record of its own kind that must come back through
// OtkObjectRelease; the object behind it lives as long as a reference does.
// A function switched to fail (failFunction) answers with a failure, which
// the plug-in's kit raises as an exception.
#include <memory>

#include "host_state.h"
#include "model_appearances.h"

namespace sim {

namespace {

// The record kind every handle from this file is stored under. objectOf, objectCast and
// OtkObjectRelease look handles up by it, so a handle of another kind, such as simprepdata, counts
// as no live reference.
const char* const kReferenceKind = "object toolkit reference";

// One struct serves every class, and classId decides which fields mean anything. A component path
// uses path. A model item uses item and surface. A selection uses both path and item. An
// appearance, a colour, textures and a texture use appearance, rgb, files and file.
struct OtkObjectData {
    int classId = 0;                  // the class it was made as
    // madeFrom copies this to derived objects. A failure switched for a feature's subject
    // therefore also hits the appearance, colour, textures and texture reached from its selection.
    std::string subject;              // the subject of its faults
    ComponentPath path{};             // a component path; a selection's path
    ProModelitem item{};              // a model item; a selection's item
    bool surface = false;             // a model item that is a surface
    VisibleAppearance appearance;     // an appearance
    double rgb[3] = {};               // a colour
    std::vector<std::wstring> files;  // a sequence of textures
    std::wstring file;                // a texture
};

// Each handle is a record of its own that holds a shared pointer to the object. A cast gives a
// second record on the same object. Releasing one record leaves the other usable, and the object
// goes with the last record.
struct OtkReference {
    std::shared_ptr<const OtkObjectData> object;
};

// Decides which classes an object may be used as. A model item passes as a surface only when its
// surface flag is set. A selection also passes where a WSelection is asked for, which is how the
// visible getters accept selections from OtkModelItemSelectionCreate. Every other class matches
// only itself.
bool isA(const OtkObjectData& object, int classId)
{
    switch (object.classId) {
    case OTK_CLASS_MODEL_ITEM:
        return classId == OTK_CLASS_MODEL_ITEM || (classId == OTK_CLASS_SURFACE && object.surface);
    case OTK_CLASS_SELECTION:
        return classId == OTK_CLASS_SELECTION || classId == OTK_CLASS_WSELECTION;
    default:
        return classId == object.classId;
    }
}

// A new reference, written to `out`.
ProError handOut(HostState& state, std::shared_ptr<const OtkObjectData> object, OtkObject* out)
{
    *out = reinterpret_cast<OtkObject>(state.allocations.newRecord(kReferenceKind, OtkReference{std::move(object)}));
    return PRO_TK_NO_ERROR;
}

// The object behind a live reference of one of the classes; null (a failure)
// otherwise, recorded as misuse when the handle is no live reference.
std::shared_ptr<const OtkObjectData> objectOf(HostState& state, OtkObject handle, int classId, const char* function)
{
    // Null for a handle that was released, never handed out, or is a record of another kind.
    const OtkReference* reference = state.allocations.record<OtkReference>(kReferenceKind, handle);
    if (reference == nullptr) {
        // Only a handle that is no reference is recorded as misuse. A wrong class or a switched
        // failure returns null with no host error, and the caller answers PRO_TK_GENERAL_ERROR.
        state.error(std::string(function) + " with something that is no live object reference");
        return nullptr;
    }
    // The class is checked first, so the failure switch is consulted only for an object of a
    // fitting class.
    if (!isA(*reference->object, classId) || state.fails(function, reference->object->subject))
        return nullptr;
    return reference->object;
}

// enterHost, then objectOf with the output checked.
template <typename Out>
std::shared_ptr<const OtkObjectData> enter(ProAppId app, const char* function, OtkObject handle, int classId, Out* out,
                                           HostState** stateOut)
{
    // The state goes out even when it is null. Callers stop on the null object, so they never
    // touch it.
    HostState* state = enterHost(app, function);
    *stateOut = state;
    // A null output fails before the handle is looked up, so a bad handle passed with a null
    // output records no misuse.
    if (state == nullptr || out == nullptr)
        return nullptr;
    return objectOf(*state, handle, classId, function);
}

// Copies the caller's struct into a fresh object, so later changes to the caller's path or item do
// not reach it.
ProError objectFromHandle(ProAppId app, int handleKind, const void* handle, OtkObject* object)
{
    HostState* state = enterHost(app, "OtkObjectFromHandle");
    if (state == nullptr || object == nullptr || handle == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *object = nullptr;
    auto data = std::make_shared<OtkObjectData>();
    if (handleKind == OTK_HANDLE_COMPONENT_PATH) {
        data->classId = OTK_CLASS_COMPONENT_PATH;
        data->path = *static_cast<const ComponentPath*>(handle);
        Model* owner = validModel(*state, data->path.owner, "OtkObjectFromHandle");
        // The depth is kept in 0..PRO_COMPONENT_PATH_MAX_DEPTH because declarations reads that
        // many ids from the path.
        if (owner == nullptr || data->path.count < 0 || data->path.count > PRO_COMPONENT_PATH_MAX_DEPTH)
            return PRO_TK_GENERAL_ERROR;
        data->subject = owner->name;
    } else if (handleKind == OTK_HANDLE_MODEL_ITEM) {
        data->classId = OTK_CLASS_MODEL_ITEM;
        data->item = *static_cast<const ProModelitem*>(handle);
        Model* owner = validModel(*state, data->item.owner, "OtkObjectFromHandle");
        if (owner == nullptr)
            return PRO_TK_GENERAL_ERROR;
        // As with the appearance queries: the model item carries the model's type.
        data->surface = data->item.type != owner->type;
        data->subject = featureSubject(*owner, data->item.id);
    } else {
        // Handle kinds other than a component path or a model item fail without a host error.
        return PRO_TK_GENERAL_ERROR;
    }
    // The failure is checked once the subject is known, so it can be switched for one model or one
    // feature.
    if (state->fails("OtkObjectFromHandle", data->subject))
        return PRO_TK_GENERAL_ERROR;
    return handOut(*state, std::move(data), object);
}

// A cast to a class the object is not succeeds with a null result. Only a fitting class hands out
// a new reference, and that reference must be released on its own.
ProError objectCast(ProAppId app, OtkObject object, int classId, OtkObject* cast)
{
    HostState* state = enterHost(app, "OtkObjectCast");
    if (state == nullptr || cast == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *cast = nullptr;
    const OtkReference* reference = state->allocations.record<OtkReference>(kReferenceKind, object);
    if (reference == nullptr) {
        state->error("OtkObjectCast with something that is no live object reference");
        return PRO_TK_GENERAL_ERROR;
    }
    // Unlike objectOf, the failure is checked before the class. A switched failure therefore fails
    // even a cast that would have yielded none.
    if (state->fails("OtkObjectCast", reference->object->subject))
        return PRO_TK_GENERAL_ERROR;
    if (!isA(*reference->object, classId))
        return PRO_TK_NO_ERROR;  // none
    return handOut(*state, reference->object, cast);
}

ProError objectRelease(ProAppId app, OtkObject object)
{
    HostState* state = enterHost(app, "OtkObjectRelease");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Releasing a handle twice, or a handle of another kind, is reported by freeHostRecord as a
    // host error.
    return freeHostRecord(*state, "OtkObjectRelease", kReferenceKind, object, "object reference");
}

ProError modelItemSelectionCreate(ProAppId app, OtkObject modelItem, OtkObject componentPath, OtkObject* selection)
{
    HostState* state = nullptr;
    // Any model item qualifies, a surface or not. The selection keeps copies of the item and the
    // path, so the caller may release both input references afterwards.
    auto item = enter(app, "OtkModelItemSelectionCreate", modelItem, OTK_CLASS_MODEL_ITEM, selection, &state);
    if (item == nullptr)
        return PRO_TK_GENERAL_ERROR;
    auto path = objectOf(*state, componentPath, OTK_CLASS_COMPONENT_PATH, "OtkModelItemSelectionCreate");
    if (path == nullptr)
        return PRO_TK_GENERAL_ERROR;
    auto data = std::make_shared<OtkObjectData>();
    data->classId = OTK_CLASS_SELECTION;
    // The subject comes from the item, not the path, so the selection's faults follow the selected
    // feature.
    data->subject = item->subject;
    data->item = item->item;
    data->path = path->path;
    return handOut(*state, std::move(data), selection);
}

// What the path's own model declares for the selected surface.
const ModelAppearances* declarations(const OtkObjectData& selection, VisibleSurfaceKey& key)
{
    // The key is the path's first count ids plus the item id. For example, ids {3, 5} with count 2
    // and item 12 give the key ({3, 5}, 12).
    key = VisibleSurfaceKey(std::vector<int>(selection.path.ids, selection.path.ids + selection.path.count),
                            selection.item.id);
    // The lookup uses the path's owner, not the item's owner. The result is null when that model
    // has no appearance area, which the caller treats as nothing declared.
    return modelOf(selection.path.owner)->findArea<ModelAppearances>();
}

// A new object made from another: its faults follow the selected surface.
std::shared_ptr<OtkObjectData> madeFrom(const OtkObjectData& from, int classId)
{
    // Only the class and subject are set here; the caller fills the value fields.
    auto data = std::make_shared<OtkObjectData>();
    data->classId = classId;
    data->subject = from.subject;
    return data;
}

// What the path's own model declares in `table` for the selected surface, as
// a new object of `classId` that `fill` completes; a null object when the
// model declares nothing for it.
template <typename Value, typename Fill>
ProError visibleDeclarationGet(ProAppId app, const char* function, OtkObject selection, OtkObject* object,
                               const std::map<VisibleSurfaceKey, Value> ModelAppearances::*table, int classId,
                               Fill fill)
{
    // The member pointer `table` picks visibleAppearances or visibleTextures, so both getters
    // share one lookup. A missing area and a missing key both answer PRO_TK_NO_ERROR with a null
    // object, so callers must test the output as well as the code.
    HostState* state = nullptr;
    auto data = enter(app, function, selection, OTK_CLASS_WSELECTION, object, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *object = nullptr;
    VisibleSurfaceKey key;
    const ModelAppearances* declared = declarations(*data, key);
    if (declared == nullptr)
        return PRO_TK_NO_ERROR;
    auto it = (declared->*table).find(key);
    if (it == (declared->*table).end())
        return PRO_TK_NO_ERROR;
    auto made = madeFrom(*data, classId);
    // fill copies the declared value into the new object, so later changes to the model's
    // declarations do not reach objects already handed out.
    fill(*made, it->second);
    return handOut(*state, std::move(made), object);
}

ProError selectionVisibleAppearanceGet(ProAppId app, OtkObject selection, OtkObject* appearance)
{
    return visibleDeclarationGet(app, "OtkSelectionVisibleAppearanceGet", selection, appearance,
                                 &ModelAppearances::visibleAppearances, OTK_CLASS_APPEARANCE,
                                 [](OtkObjectData& made, const VisibleAppearance& value) { made.appearance = value; });
}

ProError selectionVisibleTexturesGet(ProAppId app, OtkObject selection, OtkObject* textures)
{
    return visibleDeclarationGet(
        app, "OtkSelectionVisibleTexturesGet", selection, textures, &ModelAppearances::visibleTextures,
        OTK_CLASS_TEXTURES, [](OtkObjectData& made, const std::vector<std::wstring>& files) { made.files = files; });
}

ProError appearanceRGBColorGet(ProAppId app, OtkObject appearance, OtkObject* color)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkAppearanceRGBColorGet", appearance, OTK_CLASS_APPEARANCE, color, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The colour is a new object holding a copy of the appearance's three components, and it needs
    // its own release.
    auto rgb = madeFrom(*data, OTK_CLASS_COLOR_RGB);
    for (int i = 0; i < 3; ++i)
        rgb->rgb[i] = data->appearance.rgb[i];
    return handOut(*state, std::move(rgb), color);
}

ProError appearanceDiffuseGet(ProAppId app, OtkObject appearance, double* diffuse)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkAppearanceDiffuseGet", appearance, OTK_CLASS_APPEARANCE, diffuse, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *diffuse = data->appearance.diffuse;
    return PRO_TK_NO_ERROR;
}

ProError appearanceLabelGet(ProAppId app, OtkObject appearance, wchar_t** label)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkAppearanceLabelGet", appearance, OTK_CLASS_APPEARANCE, label, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *label = state->allocations.newWideString(data->appearance.label);
    return PRO_TK_NO_ERROR;
}

ProError colorRGBGet(ProAppId app, OtkObject color, double* red, double* green, double* blue)
{
    HostState* state = nullptr;
    // Only red goes through enter's null check. A null green or blue is caught after the lookup,
    // so the call is still recorded and the handle still checked.
    auto data = enter(app, "OtkColorRGBGet", color, OTK_CLASS_COLOR_RGB, red, &state);
    if (data == nullptr || green == nullptr || blue == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *red = data->rgb[0];
    *green = data->rgb[1];
    *blue = data->rgb[2];
    return PRO_TK_NO_ERROR;
}

ProError sequenceLengthGet(ProAppId app, OtkObject sequence, int* length)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkSequenceLengthGet", sequence, OTK_CLASS_TEXTURES, length, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *length = static_cast<int>(data->files.size());
    return PRO_TK_NO_ERROR;
}

ProError sequenceItemGet(ProAppId app, OtkObject sequence, int index, OtkObject* item)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkSequenceItemGet", sequence, OTK_CLASS_TEXTURES, item, &state);
    // Valid indexes run from 0 to length − 1. With two files, index 2 fails, and an index out of
    // range records no host error.
    if (data == nullptr || index < 0 || static_cast<std::size_t>(index) >= data->files.size())
        return PRO_TK_GENERAL_ERROR;
    // Each call makes a new texture object holding a copy of one file name. Two calls with the
    // same index give two references that must each be released.
    auto texture = madeFrom(*data, OTK_CLASS_TEXTURE);
    texture->file = data->files[static_cast<std::size_t>(index)];
    return handOut(*state, std::move(texture), item);
}

ProError textureFilePathGet(ProAppId app, OtkObject texture, wchar_t** path)
{
    HostState* state = nullptr;
    auto data = enter(app, "OtkTextureFilePathGet", texture, OTK_CLASS_TEXTURE, path, &state);
    if (data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *path = state->allocations.newWideString(data->file);
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerObjectToolkitFunctions(FunctionTable& table)
{
    // Each function is registered under its name plus "_v" with its own failing switch. Any of
    // them can therefore be failed for every subject, beyond the subject checks inside.
    SIM_HOST_FUNCTION(table, OtkObjectFromHandle, objectFromHandle);
    SIM_HOST_FUNCTION(table, OtkObjectCast, objectCast);
    SIM_HOST_FUNCTION(table, OtkObjectRelease, objectRelease);
    SIM_HOST_FUNCTION(table, OtkModelItemSelectionCreate, modelItemSelectionCreate);
    SIM_HOST_FUNCTION(table, OtkSelectionVisibleAppearanceGet, selectionVisibleAppearanceGet);
    SIM_HOST_FUNCTION(table, OtkSelectionVisibleTexturesGet, selectionVisibleTexturesGet);
    SIM_HOST_FUNCTION(table, OtkAppearanceRGBColorGet, appearanceRGBColorGet);
    SIM_HOST_FUNCTION(table, OtkAppearanceDiffuseGet, appearanceDiffuseGet);
    SIM_HOST_FUNCTION(table, OtkAppearanceLabelGet, appearanceLabelGet);
    SIM_HOST_FUNCTION(table, OtkColorRGBGet, colorRGBGet);
    SIM_HOST_FUNCTION(table, OtkSequenceLengthGet, sequenceLengthGet);
    SIM_HOST_FUNCTION(table, OtkSequenceItemGet, sequenceItemGet);
    SIM_HOST_FUNCTION(table, OtkTextureFilePathGet, textureFilePathGet);
}

}  // namespace sim
