// Simplified representations: the visit of an assembly's representations,
// the user's choice (answered by the user script), and a representation's
// data with its default action and items, handed out as a host record that
// goes back with ProSimprepdataFree.
#include "host_assembly_data.h"
#include "host_visits.h"

namespace sim {

namespace {

const char* const kSimprepdataKind = "simprepdata";

// A linear search by id over the assembly area. Null when the model has no assembly area; with
// duplicate ids, the first match wins.
const Simprep* findSimprep(const Model& model, int id)
{
    if (const AssemblyArea* area = model.findArea<AssemblyArea>())
        for (const Simprep& s : area->simpreps)
            if (s.id == id)
                return &s;
    return nullptr;
}

ProError solidSimprepVisit(ProAppId app, ProSolid handle, ProSimprepVisitAction action, ProSimprepFilterAction filter,
                           ProAppData data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidSimprepVisit", handle, &state);
    if (model == nullptr || state->fails("ProSolidSimprepVisit", model->name))
        return PRO_TK_GENERAL_ERROR;
    // The records live only in this call. The pointers given to the callbacks are valid only while
    // the visit runs.
    std::vector<ProSimprep> records;
    if (const AssemblyArea* area = model->findArea<AssemblyArea>())
        for (const Simprep& s : area->simpreps)
            records.push_back(ProSimprep{handle, s.id});
    // The pointers are taken only after records is complete, so no later push_back can move the
    // elements under them.
    std::vector<ProSimprep*> items;
    for (ProSimprep& r : records)
        items.push_back(&r);
    return visitItems(*state, "ProSolidSimprepVisit", items, action, filter, data);
}

// The user picks a representation by name as the script says.
ProError simprepSelect(ProAppId app, ProSolid handle, ProSimprep* simprep)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSimprepSelect", handle, &state);
    if (model == nullptr || simprep == nullptr || state->fails("ProSimprepSelect", model->name))
        return PRO_TK_GENERAL_ERROR;
    std::string line = "choose a simplified representation of " + model->name + ": ";
    SimprepAnswer answer;
    // A script with no simprep answer left counts as a cancel. The transcript notes it and the
    // caller gets PRO_TK_USER_ABORT.
    if (!state->script.models().takeSimprep(answer))
        answer.cancel = true;
    if (answer.cancel) {
        state->note(line + "cancelled");
        return PRO_TK_USER_ABORT;
    }
    if (const AssemblyArea* area = model->findArea<AssemblyArea>()) {
        // Names must match exactly, and the first representation with that name is chosen. A name
        // matching none is recorded as a script error.
        for (const Simprep& s : area->simpreps) {
            if (s.name == answer.name) {
                state->note(line + s.name);
                *simprep = ProSimprep{handle, s.id};
                return PRO_TK_NO_ERROR;
            }
        }
    }
    state->error("script: simprep " + answer.name + " names no representation of " + model->name);
    return PRO_TK_GENERAL_ERROR;
}

ProError simprepdataGet(ProAppId app, ProSimprep* simprep, ProSimprepdata** data)
{
    HostState* state = nullptr;
    // A null simprep gives enterModel a null handle, which makes model null. The simprep->id read
    // below is therefore reached only for a non-null simprep.
    Model* model = enterModel(app, "ProSimprepdataGet", simprep != nullptr ? simprep->owner : nullptr, &state);
    if (model == nullptr || data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    const Simprep* found = findSimprep(*model, simprep->id);
    if (found == nullptr || state->fails("ProSimprepdataGet", model->name + ":" + found->name))
        return PRO_TK_GENERAL_ERROR;
    *data = reinterpret_cast<ProSimprepdata*>(state->allocations.newRecord(kSimprepdataKind, *found));
    return PRO_TK_NO_ERROR;
}

// The record behind a data handle; null, with a host error, for anything
// else. Faults of the data functions name the representation.
Simprep* enterSimprepdata(ProAppId app, const char* function, const ProSimprepdata* data, HostState** stateOut)
{
    HostState* state = enterHost(app, function);
    *stateOut = state;
    if (state == nullptr)
        return nullptr;
    // Null for a freed handle or one of another kind. In that case the misuse is recorded here,
    // before any failure switch is checked.
    Simprep* record = state->allocations.record<Simprep>(kSimprepdataKind, data);
    if (record == nullptr)
        state->error(std::string(function) + " with something that is no live representation data");
    return record;
}

ProError simprepdataDefltGet(ProAppId app, ProSimprepdata* data, int* defaultAction)
{
    HostState* state = nullptr;
    Simprep* record = enterSimprepdata(app, "ProSimprepdataDefltGet", data, &state);
    if (record == nullptr || defaultAction == nullptr || state->fails("ProSimprepdataDefltGet", record->name))
        return PRO_TK_GENERAL_ERROR;
    *defaultAction = record->defaultAction;
    return PRO_TK_NO_ERROR;
}

ProError simprepdataitemsVisit(ProAppId app, ProSimprepdata* data, ProSimprepitemVisitAction action,
                               ProSimprepitemFilterAction filter, ProAppData appData)
{
    HostState* state = nullptr;
    Simprep* record = enterSimprepdata(app, "ProSimprepdataitemsVisit", data, &state);
    if (record == nullptr)
        return PRO_TK_GENERAL_ERROR;
    std::vector<ProSimprepitem> items(record->items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SimprepItem& item = record->items[i];
        // Each item is zeroed first, so pathIds entries past the copied ids stay zero. pathCount
        // comes from the item's own count, not from the size of its path.
        items[i] = ProSimprepitem{};
        for (std::size_t k = 0; k < item.path.size(); ++k)
            items[i].pathIds[k] = item.path[k];
        items[i].pathCount = item.pathCount;
        items[i].action = item.action;
    }
    std::vector<ProSimprepitem*> pointers;
    for (ProSimprepitem& item : items)
        pointers.push_back(&item);
    // Unlike the other data functions, this visit does not consult the failure switches itself.
    return visitItems(*state, "ProSimprepdataitemsVisit", pointers, action, filter, appData);
}

ProError simprepdataFree(ProAppId app, ProSimprepdata** data)
{
    HostState* state = enterHost(app, "ProSimprepdataFree");
    if (state == nullptr || data == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The caller's pointer is cleared only on success. A second free is reported as a host error
    // and leaves the pointer as it was.
    if (freeHostRecord(*state, "ProSimprepdataFree", kSimprepdataKind, *data, "representation data") != PRO_TK_NO_ERROR)
        return PRO_TK_GENERAL_ERROR;
    *data = nullptr;
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerSimprepFunctions(FunctionTable& table)
{
    // Each function is registered under its name plus "_v" with its own failing switch.
    SIM_HOST_FUNCTION(table, ProSolidSimprepVisit, solidSimprepVisit);
    SIM_HOST_FUNCTION(table, ProSimprepSelect, simprepSelect);
    SIM_HOST_FUNCTION(table, ProSimprepdataGet, simprepdataGet);
    SIM_HOST_FUNCTION(table, ProSimprepdataDefltGet, simprepdataDefltGet);
    SIM_HOST_FUNCTION(table, ProSimprepdataitemsVisit, simprepdataitemsVisit);
    SIM_HOST_FUNCTION(table, ProSimprepdataFree, simprepdataFree);
}

}  // namespace sim
