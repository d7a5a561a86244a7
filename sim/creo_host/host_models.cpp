// Models, Creo's mode, units, version stamps and views,
// served from the session's fixture.
#include <cstring>

#include "host_state.h"

namespace sim {

// Resolves a handle to its model. A null handle returns nullptr without reporting anything. A
// handle the session does not know as a model is reported as an error under the caller's function
// name before returning nullptr.
Model* validModel(HostState& state, ProMdl handle, const char* function)
{
    if (handle == nullptr)
        return nullptr;
    if (!state.session.isModel(handle)) {
        state.error(std::string(function) + " with something that is no model handle");
        return nullptr;
    }
    return modelOf(handle);
}

// Enters the host, then validates the handle. stateOut is written even when validation fails, so a
// caller can tell a failed entry (null state) from a bad handle (state set, model null).
Model* enterModel(ProAppId app, const char* function, ProMdl handle, HostState** stateOut)
{
    HostState* state = enterHost(app, function);
    if (stateOut != nullptr)
        *stateOut = state;
    return state != nullptr ? validModel(*state, handle, function) : nullptr;
}

namespace {

// Kind tag shared by the create, lookup and free of stamp records. All three must use the same
// tag, or lookups would treat live stamps as unknown.
const char* const kVerstampKind = "verstamp";

ProError mdlCurrentGet(ProAppId app, ProMdl* model)
{
    HostState* state = enterHost(app, "ProMdlCurrentGet");
    if (state == nullptr || model == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // With no current model the output is left untouched and a general error is returned.
    Model* current = state->session.current();
    if (current == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *model = handleOf(current);
    return PRO_TK_NO_ERROR;
}

ProError mdlNameGet(ProAppId app, ProMdl handle, wchar_t* name)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProMdlNameGet", handle, &state);
    // state is dereferenced only after model is non-null, which implies enterHost succeeded. When
    // fails reports true for this function and model name, the call returns an error even though
    // the model is valid.
    if (model == nullptr || name == nullptr || state->fails("ProMdlNameGet", model->name))
        return PRO_TK_GENERAL_ERROR;
    // Model names fit a name field; a longer fixture name is cut.
    std::wstring text = widen(model->name).substr(0, PRO_NAME_SIZE - 1);
    // The text was already cut to PRO_NAME_SIZE - 1 characters, so the result of copyToField is
    // not checked here.
    copyToField(name, PRO_NAME_SIZE, text);
    return PRO_TK_NO_ERROR;
}

ProError mdlTypeGet(ProAppId app, ProMdl handle, int* type)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProMdlTypeGet", handle, &state);
    if (model == nullptr || type == nullptr || state->fails("ProMdlTypeGet", model->name))
        return PRO_TK_GENERAL_ERROR;
    *type = model->type;
    return PRO_TK_NO_ERROR;
}

ProError modeCurrentGet(ProAppId app, int* mode)
{
    HostState* state = enterHost(app, "ProModeCurrentGet");
    if (state == nullptr || mode == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *mode = state->session.mode();
    return PRO_TK_NO_ERROR;
}

ProError mdlPrincipalunitsystemGet(ProAppId app, ProMdl handle, ProUnitsystem* system)
{
    Model* model = enterModel(app, "ProMdlPrincipalunitsystemGet", handle);
    if (model == nullptr || system == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // owner is set before the name is copied because ProUnitsystemUnitGet later uses it to find
    // the model again. A unit system name that does not fit leaves an empty name but still
    // succeeds.
    system->owner = handle;
    if (!copyToField(system->name, PRO_NAME_SIZE, widen(model->unitSystem)))
        system->name[0] = L'\0';
    return PRO_TK_NO_ERROR;
}

ProError unitsystemUnitGet(ProAppId app, ProUnitsystem* system, int unitType, ProUnititem* unit)
{
    // A null system becomes a null handle, which validModel rejects without reporting an error.
    Model* model = enterModel(app, "ProUnitsystemUnitGet", system != nullptr ? system->owner : nullptr);
    // Only the length unit is served, and only when the fixture model has one. Every other unit
    // type fails.
    if (model == nullptr || unit == nullptr || unitType != PRO_UNITTYPE_LENGTH || !model->hasLengthUnit)
        return PRO_TK_GENERAL_ERROR;
    // Unlike the unit system name, a length unit name that does not fit is a failure, not an empty
    // string.
    if (!copyToField(unit->name, PRO_NAME_SIZE, widen(model->lengthUnit)))
        return PRO_TK_GENERAL_ERROR;
    // The unit carries the same owner as its system, so the model can be found from either one.
    unit->owner = system->owner;
    return PRO_TK_NO_ERROR;
}

// A new stamp record holding the model's version; released with ProVerstampFree.
ProError mdlVerstampGet(ProAppId app, ProMdl handle, ProVerstamp* stamp)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProMdlVerstampGet", handle, &state);
    if (model == nullptr || stamp == nullptr || state->fails("ProMdlVerstampGet", model->name))
        return PRO_TK_GENERAL_ERROR;
    *stamp = reinterpret_cast<ProVerstamp>(state->allocations.newRecord(kVerstampKind, model->verstamp));
    return PRO_TK_NO_ERROR;
}

// 1 when equal, 0 when not; a failure for anything that is no live stamp.
ProError verstampEqual(ProAppId app, ProVerstamp first, ProVerstamp second)
{
    HostState* state = enterHost(app, "ProVerstampEqual");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    const auto* a = state->allocations.record<std::string>(kVerstampKind, first);
    const auto* b = state->allocations.record<std::string>(kVerstampKind, second);
    if (a == nullptr || b == nullptr) {
        state->error("ProVerstampEqual with something that is no live version stamp");
        return PRO_TK_GENERAL_ERROR;
    }
    // Contents are compared, not records. Two stamps fetched separately from the same model
    // therefore give 1 even though they are distinct allocations.
    return *a == *b ? 1 : 0;
}

ProError verstampFree(ProAppId app, ProVerstamp stamp)
{
    HostState* state = enterHost(app, "ProVerstampFree");
    if (state == nullptr || stamp == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Passing the stamp kind means a handle of any other kind is not freed as a stamp.
    return freeHostRecord(*state, "ProVerstampFree", kVerstampKind, stamp, "version stamp");
}

ProError viewMatrixGet(ProAppId app, ProMdl handle, ProView view, ProMatrix matrix)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProViewMatrixGet", handle, &state);
    if (model == nullptr || matrix == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // A null view stands for the model's current view. A model without one fails with no error
    // report.
    if (view == nullptr) {
        if (!model->hasCurrentView)
            return PRO_TK_GENERAL_ERROR;
        copyMatrix(model->currentView, matrix);
        return PRO_TK_NO_ERROR;
    }
    // session.view checks the view against this model, so a view handle from another model is
    // reported as an error.
    SavedView* saved = state->session.view(*model, view);
    if (saved == nullptr) {
        state->error("ProViewMatrixGet with a view that is not the model's");
        return PRO_TK_GENERAL_ERROR;
    }
    // A saved view that has no matrix fails quietly, without an error report.
    if (!saved->hasMatrix)
        return PRO_TK_GENERAL_ERROR;
    copyMatrix(saved->matrix, matrix);
    return PRO_TK_NO_ERROR;
}

ProError viewNamesGet(ProAppId app, ProMdl handle, ProLine** names, ProLine** altNames, int* count)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProViewNamesGet", handle, &state);
    if (model == nullptr || names == nullptr || count == nullptr)
        return PRO_TK_GENERAL_ERROR;
    int n = static_cast<int>(model->savedViews.size());
    auto* list = static_cast<ProLine*>(state->allocations.newArray(n, static_cast<int>(sizeof(ProLine))));
    for (int i = 0; i < n; ++i) {
        // Each name is cut to PRO_LINE_SIZE - 1 characters before copying, matching the cut used
        // in ProViewNameToView.
        std::wstring name = model->savedViews[static_cast<std::size_t>(i)]->name.substr(0, PRO_LINE_SIZE - 1);
        copyToField(list[i], PRO_LINE_SIZE, name);
    }
    *names = list;
    // The alternate names are a separate array holding a byte copy of the primary names, not a
    // second pointer to the same array.
    if (altNames != nullptr) {
        auto* alt = static_cast<ProLine*>(state->allocations.newArray(n, static_cast<int>(sizeof(ProLine))));
        std::memcpy(alt, list, sizeof(ProLine) * static_cast<std::size_t>(n));
        *altNames = alt;
    }
    *count = n;
    return PRO_TK_NO_ERROR;
}

ProError viewNameToView(ProAppId app, ProMdl handle, const wchar_t* name, ProView* view)
{
    Model* model = enterModel(app, "ProViewNameToView", handle);
    if (model == nullptr || name == nullptr || view == nullptr)
        return PRO_TK_GENERAL_ERROR;
    for (const auto& saved : model->savedViews) {
        // The stored name is cut the same way as in ProViewNamesGet, so a name read from that list
        // finds its view again. If names repeat, the first saved view matching wins.
        if (saved->name.substr(0, PRO_LINE_SIZE - 1) == name) {
            *view = reinterpret_cast<ProView>(saved.get());
            return PRO_TK_NO_ERROR;
        }
    }
    return PRO_TK_GENERAL_ERROR;
}

}  // namespace

// The source is row-major. For example, r = 1 and c = 2 reads source[6].
void copyMatrix(const Matrix16& source, ProMatrix target)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            target[r][c] = source[static_cast<std::size_t>(4 * r + c)];
}

// Binds each toolkit name to the local function that serves it.
void registerModelFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProMdlCurrentGet, mdlCurrentGet);
    SIM_HOST_FUNCTION(table, ProMdlNameGet, mdlNameGet);
    SIM_HOST_FUNCTION(table, ProMdlTypeGet, mdlTypeGet);
    SIM_HOST_FUNCTION(table, ProModeCurrentGet, modeCurrentGet);
    SIM_HOST_FUNCTION(table, ProMdlPrincipalunitsystemGet, mdlPrincipalunitsystemGet);
    SIM_HOST_FUNCTION(table, ProUnitsystemUnitGet, unitsystemUnitGet);
    SIM_HOST_FUNCTION(table, ProMdlVerstampGet, mdlVerstampGet);
    SIM_HOST_FUNCTION(table, ProVerstampEqual, verstampEqual);
    SIM_HOST_FUNCTION(table, ProVerstampFree, verstampFree);
}

void registerViewFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProViewMatrixGet, viewMatrixGet);
    SIM_HOST_FUNCTION(table, ProViewNamesGet, viewNamesGet);
    SIM_HOST_FUNCTION(table, ProViewNameToView, viewNameToView);
}

}  // namespace sim
