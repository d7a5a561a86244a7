// Appearances and textures: the appearance and texture records of a surface,
// of a model (through its model item) and of the host's default appearance,
// the texture file search, and the model item itself; served from the
// fixture (fixture_appearances.cpp).
#include <cstring>

#include "host_state.h"
#include "model_appearances.h"
#include "platform/files.h"

namespace sim {

namespace {

// The model item of a model carries the model's type; every other item is
// taken as a surface of its owner, by id.
bool isModelItem(const ProModelitem& item, const Model& model) { return item.type == model.type; }

// The appearance the host keeps for an item (null: the default appearance);
// null when it keeps none or the function is switched to fail for the item.
const Appearance* appearanceOf(HostState& state, const ProModelitem* item, const char* function)
{
    if (item == nullptr) {
        const SessionAppearances* session = state.session.areas().findArea<SessionAppearances>();
        if (session == nullptr || !session->hasDefault || state.fails(function, "default"))
            return nullptr;
        return &session->defaultAppearance;
    }
    Model* model = validModel(state, item->owner, function);
    if (model == nullptr)
        return nullptr;
    const ModelAppearances* appearances = model->findArea<ModelAppearances>();
    if (appearances == nullptr)
        return nullptr;
    if (isModelItem(*item, *model)) {
        if (!appearances->hasOwn || state.fails(function, model->name))
            return nullptr;
        return &appearances->own;
    }
    auto it = appearances->surfaces.find(item->id);
    if (it == appearances->surfaces.end() || state.fails(function, featureSubject(*model, item->id)))
        return nullptr;
    return &it->second;
}

ProError surfaceAppearancepropsGet(ProAppId app, ProModelitem* item, ProSurfaceAppearanceProps* props)
{
    HostState* state = enterHost(app, "ProSurfaceAppearancepropsGet");
    if (state == nullptr || props == nullptr)
        return PRO_TK_GENERAL_ERROR;
    const Appearance* appearance = appearanceOf(*state, item, "ProSurfaceAppearancepropsGet");
    if (appearance == nullptr)
        return PRO_TK_GENERAL_ERROR;
    std::memset(props, 0, sizeof *props);
    props->diffuse = appearance->diffuse;
    for (int i = 0; i < 3; ++i)
        props->colorRgb[i] = appearance->rgb[i];
    copyToField(props->name, PRO_PATH_SIZE, appearance->name);
    copyToField(props->label, PRO_PATH_SIZE, appearance->label);
    return PRO_TK_NO_ERROR;
}

ProError surfaceTexturepropsGet(ProAppId app, ProModelitem* item, ProSurfaceTextureProps* props)
{
    HostState* state = enterHost(app, "ProSurfaceTexturepropsGet");
    if (state == nullptr || props == nullptr)
        return PRO_TK_GENERAL_ERROR;
    const Appearance* appearance = appearanceOf(*state, item, "ProSurfaceTexturepropsGet");
    if (appearance == nullptr || !appearance->hasTexture)
        return PRO_TK_GENERAL_ERROR;
    std::memset(props, 0, sizeof *props);
    // The fixture reader keeps the name within the field.
    std::memcpy(props->colorTextureFile, appearance->textureFile.c_str(), appearance->textureFile.size() + 1);
    return PRO_TK_NO_ERROR;
}

// A name with a folder is found where it says; a bare name in the session's
// texture folders, in order, when asked to search.
ProError texturePathGet(ProAppId app, wchar_t* fileName, ProBoolean searchPaths, int* found, wchar_t* path)
{
    HostState* state = enterHost(app, "ProTexturePathGet");
    if (state == nullptr || fileName == nullptr || path == nullptr)
        return PRO_TK_GENERAL_ERROR;
    int length = 0;
    while (length < PRO_PATH_SIZE && fileName[length] != L'\0')
        ++length;
    if (length == PRO_PATH_SIZE) {
        state->error("ProTexturePathGet with a file name that overruns its field of 260 characters");
        return PRO_TK_GENERAL_ERROR;
    }
    const std::string name = narrow(fileName);
    if (found != nullptr)
        *found = 0;
    if (name.empty() || state->fails("ProTexturePathGet", name))
        return PRO_TK_GENERAL_ERROR;

    std::vector<std::string> candidates;
    if (name.find_first_of("/\\") != std::string::npos) {
        candidates.push_back(name);
    } else if (searchPaths) {
        if (const SessionAppearances* session = state->session.areas().findArea<SessionAppearances>())
            for (const std::string& folder : session->textureFolders)
                candidates.push_back(platform::joinPath(folder, name));
    }
    for (const std::string& candidate : candidates) {
        if (!platform::isReadableFile(candidate))
            continue;
        if (!copyToField(path, PRO_PATH_SIZE, widen(candidate)))
            return PRO_TK_GENERAL_ERROR;
        if (found != nullptr)
            *found = 1;
        return PRO_TK_NO_ERROR;
    }
    return PRO_TK_GENERAL_ERROR;
}

ProError mdlToModelitem(ProAppId app, ProMdl handle, ProModelitem* item)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProMdlToModelitem", handle, &state);
    if (model == nullptr || item == nullptr || state->fails("ProMdlToModelitem", model->name))
        return PRO_TK_GENERAL_ERROR;
    *item = ProModelitem{handle, -1, model->type};
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerAppearanceFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProSurfaceAppearancepropsGet, surfaceAppearancepropsGet);
    SIM_HOST_FUNCTION(table, ProSurfaceTexturepropsGet, surfaceTexturepropsGet);
    SIM_HOST_FUNCTION(table, ProTexturePathGet, texturePathGet);
    SIM_HOST_FUNCTION(table, ProMdlToModelitem, mdlToModelitem);
    registerObjectToolkitFunctions(table);
}

}  // namespace sim
