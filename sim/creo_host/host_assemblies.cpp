// Assemblies: a component feature's model, component paths and their
// placements, and the user's selection of parts and assemblies (ProSelect,
// answered by the user script).
#include <memory>

#include "host_assembly_data.h"
#include "host_state.h"

namespace sim {

// Owns every Selection record and every array that ProSelect hands out. A handle is the record's
// own address, so a record lives as long as the store does. The store is made on the first
// selection and held by the host state.
struct SelectionStore {
    std::vector<std::unique_ptr<Selection>> records;
    std::vector<std::unique_ptr<std::vector<ProSelection>>> arrays;

    // A linear scan of the records, so an unknown handle gives false before anything is cast or
    // read through it. The cost grows with every selection made over the host's life.
    bool holds(ProSelection handle) const
    {
        for (const auto& r : records)
            if (reinterpret_cast<ProSelection>(r.get()) == handle)
                return true;
        return false;
    }
};

namespace {

// The component feature an id names in a model; null when there is none.
Feature* componentOf(Model& model, int id)
{
    Feature* feature = model.feature(id);
    // A feature that exists but is no component counts the same as a missing one.
    return feature != nullptr && feature->component ? feature : nullptr;
}

ProError asmcompMdlGet(ProAppId app, ProFeature* record, ProMdl* result)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProAsmcompMdlGet", record != nullptr ? record->owner : nullptr, &state);
    if (model == nullptr || result == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Feature* feature = componentOf(*model, record->id);
    // The scripted failure is checked only after the component and its model are found, so it can
    // only hit a real component.
    if (feature == nullptr || feature->componentModel == nullptr ||
        state->fails("ProAsmcompMdlGet", featureSubject(*model, record->id)))
        return PRO_TK_GENERAL_ERROR;
    *result = handleOf(feature->componentModel);
    return PRO_TK_NO_ERROR;
}

ProError asmcomppathInit(ProAppId app, ProMdl owner, const int* ids, int count, ComponentPath* path)
{
    HostState* state = enterHost(app, "ProAsmcomppathInit");
    // The path keeps its ids in a fixed array of PRO_COMPONENT_PATH_MAX_DEPTH entries, so deeper
    // paths are refused. A count of 0 (the owner's own path) may come with null ids.
    if (state == nullptr || path == nullptr || count < 0 || count > PRO_COMPONENT_PATH_MAX_DEPTH ||
        (count > 0 && ids == nullptr))
        return PRO_TK_GENERAL_ERROR;
    if (validModel(*state, owner, "ProAsmcomppathInit") == nullptr)
        return PRO_TK_GENERAL_ERROR;
    ComponentPath result{};
    result.owner = owner;
    for (int i = 0; i < count; ++i)
        result.ids[i] = ids[i];
    result.count = count;
    *path = result;
    return PRO_TK_NO_ERROR;
}

// The matrices are 4x4 and row-major, with element (i, j) at index 4*i+j. Each result element sums
// left[i][k] * right[k][j] over k, so multiplying by the identity leaves the other matrix
// unchanged.
Matrix16 multiply(const Matrix16& left, const Matrix16& right)
{
    Matrix16 result{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                result[4 * i + j] += left[4 * i + k] * right[4 * k + j];
    return result;
}

// The placement of the path's last component in the coordinates of the
// path's owner: the local placements along the path composed, the deepest
// first (child * parent). The owner's own path gives the identity.
ProError asmcomppathTrfGet(ProAppId app, const ComponentPath* path, ProBoolean bottomUp, ProMatrix matrix)
{
    HostState* state = enterHost(app, "ProAsmcomppathTrfGet");
    if (state == nullptr || path == nullptr || matrix == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Model* model = validModel(*state, path->owner, "ProAsmcomppathTrfGet");
    if (model == nullptr || path->count < 0 || path->count > PRO_COMPONENT_PATH_MAX_DEPTH)
        return PRO_TK_GENERAL_ERROR;
    // Only the bottom-up placement is served. Any other request is reported as a host error rather
    // than answered with the wrong matrix.
    if (bottomUp != PRO_B_TRUE) {
        state->error("ProAsmcomppathTrfGet: this host serves the placement toward the owner only (bottomUp 1)");
        return PRO_TK_GENERAL_ERROR;
    }
    Matrix16 placement{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    for (int i = 0; i < path->count; ++i) {
        // Each id is looked up in the model reached so far: the first in the owner, the next in
        // the first component's model, and so on. The ids are therefore feature ids of successive
        // levels.
        Feature* component = componentOf(*model, path->ids[i]);
        if (component == nullptr || component->componentModel == nullptr)
            return PRO_TK_GENERAL_ERROR;
        // The scripted failure is checked only for the last component, named by its id in the
        // model that holds it.
        if (i == path->count - 1 && state->fails("ProAsmcomppathTrfGet", featureSubject(*model, path->ids[i])))
            return PRO_TK_GENERAL_ERROR;
        // The new placement goes on the left. For a path {a, b}, the first pass gives Pa * I = Pa
        // and the second gives Pb * Pa.
        placement = multiply(component->placement, placement);
        model = component->componentModel;
    }
    copyMatrix(placement, matrix);
    return PRO_TK_NO_ERROR;
}

// Used only in notes and errors. For example, {3, 7} gives "3/7" and an empty path gives "top".
std::string pathText(const std::vector<int>& ids)
{
    if (ids.empty())
        return "top";
    std::string text;
    for (int id : ids)
        text += (text.empty() ? "" : "/") + std::to_string(id);
    return text;
}

// Whether the ids lead from the model through component features.
bool leadsThroughComponents(Model* model, const std::vector<int>& ids)
{
    // The depth is checked first, so the copy into the fixed ids array in select stays inside it.
    if (ids.size() > static_cast<std::size_t>(PRO_COMPONENT_PATH_MAX_DEPTH))
        return false;
    for (int id : ids) {
        // The model becomes null when a component has no model, and any further id then fails. For
        // example, {3, 7} fails at 7 when feature 3 has no model, while {3} alone passes.
        Feature* component = model != nullptr ? componentOf(*model, id) : nullptr;
        if (component == nullptr)
            return false;
        model = component->componentModel;
    }
    return true;
}

// The user picks parts or assemblies of the current model as the script
// says; the array of selections stays the host's.
ProError select(ProAppId app, const char* option, int maxCount, ProSelection*, ProAppData, ProAppData, ProAppData,
                ProSelection** selections, int* count)
{
    HostState* state = enterHost(app, "ProSelect");
    if (state == nullptr || selections == nullptr || count == nullptr)
        return PRO_TK_GENERAL_ERROR;
    std::string line = std::string("select ") + (option ? option : "") + " (up to " +
                       (maxCount < 0 ? std::string("any") : std::to_string(maxCount)) + "): ";
    Model* top = state->session.current();
    PickAnswer answer;
    // When the script has no pick left, the call counts as cancelled.
    if (!state->script.models().takePick(answer))
        answer.cancel = true;
    // A cancel, or no current model, returns PRO_TK_USER_ABORT without writing selections or
    // count.
    if (answer.cancel || top == nullptr) {
        state->note(line + "cancelled");
        return PRO_TK_USER_ABORT;
    }
    if (!state->selections)
        state->selections = std::make_shared<SelectionStore>();
    auto array = std::make_unique<std::vector<ProSelection>>();
    std::string picked;
    for (const std::vector<int>& ids : answer.paths) {
        // A pick that does not lead through components is reported and skipped while the others
        // are still selected. The count can therefore be lower than the number of picks, and can
        // be zero.
        if (!leadsThroughComponents(top, ids)) {
            state->error("script: pick " + pathText(ids) + " names no component of " + top->name);
            continue;
        }
        auto record = std::make_unique<Selection>();
        record->path.owner = handleOf(top);
        for (std::size_t i = 0; i < ids.size(); ++i)
            record->path.ids[i] = ids[i];
        record->path.count = static_cast<int>(ids.size());
        // The handle is the record's address, which holds() later recognises.
        array->push_back(reinterpret_cast<ProSelection>(record.get()));
        state->selections->records.push_back(std::move(record));
        picked += (picked.empty() ? "" : " ") + pathText(ids);
    }
    state->note(line + picked);
    *selections = array->empty() ? nullptr : array->data();
    *count = static_cast<int>(array->size());
    // The vector is moved in by its unique_ptr, so its buffer stays put and the data pointer
    // already handed out stays valid. An empty array hands out null with a count of 0.
    state->selections->arrays.push_back(std::move(array));
    return PRO_TK_NO_ERROR;
}

ProError selectionAsmcomppathGet(ProAppId app, ProSelection selection, ComponentPath* path)
{
    HostState* state = enterHost(app, "ProSelectionAsmcomppathGet");
    if (state == nullptr || path == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Membership is checked before the cast, so a pointer that is no selection of this host is
    // refused instead of being read.
    if (!state->selections || !state->selections->holds(selection)) {
        state->error("ProSelectionAsmcomppathGet with something that is no selection");
        return PRO_TK_GENERAL_ERROR;
    }
    *path = reinterpret_cast<Selection*>(selection)->path;
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerAssemblyFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProAsmcompMdlGet, asmcompMdlGet);
    SIM_HOST_FUNCTION(table, ProAsmcomppathInit, asmcomppathInit);
    SIM_HOST_FUNCTION(table, ProAsmcomppathTrfGet, asmcomppathTrfGet);
    SIM_HOST_FUNCTION(table, ProSelect, select);
    SIM_HOST_FUNCTION(table, ProSelectionAsmcomppathGet, selectionAsmcomppathGet);
}

}  // namespace sim
