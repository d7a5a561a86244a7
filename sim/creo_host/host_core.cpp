// Application ids, the text helpers and the host-array functions.
#include <algorithm>
#include <cwchar>
#include <set>
#include <stdexcept>

#include "host_state.h"
#include "platform/text.h"

namespace sim {

namespace {

// A function-local static, so the set exists on first use whatever the order of static
// initialisation. It holds the address of each registered HostState.
std::set<HostState*>& liveHosts()
{
    static std::set<HostState*> hosts;
    return hosts;
}

// The live host behind an application id, or null.
HostState* liveHost(ProAppId app)
{
    HostState* state = reinterpret_cast<HostState*>(app);
    // The set is consulted before anything is read through the pointer, so a stale or foreign id
    // is refused without being dereferenced. The magic value is then checked on the registered
    // object.
    return liveHosts().count(state) != 0 && state->magic == HostState::kMagic ? state : nullptr;
}

}  // namespace

// Application ids are HostState addresses. A state that is not registered is refused by every
// entry.
void registerLiveHost(HostState* state) { liveHosts().insert(state); }
void unregisterLiveHost(HostState* state) { liveHosts().erase(state); }

HostState* enterHost(ProAppId app, const char* function)
{
    HostState* state = liveHost(app);
    if (state == nullptr)
        return nullptr;
    // Every entry is counted, even one that fails later.
    state->calls.add(function);
    // Only inside a plug-in callback (callbackDepth above 0), a function listed in
    // throwingInCallbacks throws std::runtime_error instead of returning.
    if (state->callbackDepth > 0 && state->throwingInCallbacks.count(function) != 0)
        throw std::runtime_error(std::string(function) + " raised inside a callback");
    return state;
}

// True only for a live host whose failingEntries lists the function. Only then is the call counted
// here.
bool failsForEverySubject(ProAppId app, const char* function)
{
    HostState* state = liveHost(app);
    if (state == nullptr || state->failingEntries.count(function) == 0)
        return false;
    state->calls.add(function);
    return true;
}

ProError freeHostRecord(HostState& state, const char* function, const std::string& kind, const void* handle,
                        const char* what)
{
    // The record must be live and of the kind asked. Anything else becomes a host error naming
    // what was expected.
    if (state.allocations.freeRecord(kind, handle))
        return PRO_TK_NO_ERROR;
    state.error(std::string(function) + " of something that is no live " + what);
    return PRO_TK_GENERAL_ERROR;
}

Command* HostState::commandById(ProCmdId id) const
{
    for (const auto& c : commands)
        if (c->id == id)
            return c.get();
    return nullptr;
}

Command* HostState::commandByName(const std::string& name) const
{
    for (const auto& c : commands)
        if (c->name == name)
            return c.get();
    return nullptr;
}

Dialog* HostState::liveDialog(const std::string& name) const
{
    // Searches newest first and skips destroyed dialogs, so a name created again after a destroy
    // finds the new dialog.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if ((*it)->name == name && !(*it)->destroyed)
            return it->get();
    return nullptr;
}

// A null text gives an empty string.
std::string narrow(const wchar_t* text) { return text == nullptr ? std::string() : platform::wideToUtf8(text); }
std::wstring widen(const std::string& text) { return platform::utf8ToWide(text); }

bool copyToField(wchar_t* field, int size, const std::wstring& text)
{
    // The field must hold the text plus its terminator. For a size of 260, up to 259 characters
    // fit. A longer text returns false and leaves the field untouched.
    if (field == nullptr || size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return false;
    std::wmemcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Host arrays and strings
// ---------------------------------------------------------------------------
namespace {

ProError arrayAlloc(ProAppId app, int count, int elementSize, int growth, ProArray* array)
{
    HostState* state = enterHost(app, "ProArrayAlloc");
    // A count of 0 is allowed. Element size and growth must be positive.
    if (state == nullptr || array == nullptr || count < 0 || elementSize <= 0 || growth <= 0)
        return PRO_TK_GENERAL_ERROR;
    *array = state->allocations.newArray(count, elementSize);
    return PRO_TK_NO_ERROR;
}

ProError arraySizeGet(ProAppId app, ProArray array, int* size)
{
    HostState* state = enterHost(app, "ProArraySizeGet");
    if (state == nullptr || array == nullptr || size == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // A negative size from the allocation records means the pointer is no host array.
    int count = state->allocations.arraySize(array);
    if (count < 0) {
        state->error("ProArraySizeGet of something that is no host array");
        return PRO_TK_GENERAL_ERROR;
    }
    *size = count;
    return PRO_TK_NO_ERROR;
}

ProError arrayFree(ProAppId app, ProArray* array)
{
    HostState* state = enterHost(app, "ProArrayFree");
    if (state == nullptr || array == nullptr || *array == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // On success the caller's variable is cleared, so freeing it again through the same variable
    // is refused by the null check above.
    if (!state->allocations.freeArray(*array)) {
        state->error("ProArrayFree of something that is no live host array");
        return PRO_TK_GENERAL_ERROR;
    }
    *array = nullptr;
    return PRO_TK_NO_ERROR;
}

ProError wstringFree(ProAppId app, wchar_t* text)
{
    HostState* state = enterHost(app, "ProWstringFree");
    if (state == nullptr || text == nullptr)
        return PRO_TK_GENERAL_ERROR;
    if (!state->allocations.freeWideString(text)) {
        state->error("ProWstringFree of something that is no live host string");
        return PRO_TK_GENERAL_ERROR;
    }
    return PRO_TK_NO_ERROR;
}

ProError stringarrayFree(ProAppId app, char** array, int count)
{
    HostState* state = enterHost(app, "ProStringarrayFree");
    if (state == nullptr || array == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The count must match the array as the host allocated it.
    if (!state->allocations.freeStringArray(array, count)) {
        state->error("ProStringarrayFree of something that is no live host string array of that size");
        return PRO_TK_GENERAL_ERROR;
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerHostFunctions(FunctionTable& table)
{
    registerArrayFunctions(table);
    registerCommandFunctions(table);
    registerMessageFunctions(table);
    registerFileDialogFunctions(table);
    registerDialogFunctions(table);
    registerModelFunctions(table);
    registerViewFunctions(table);
    registerFeatureFunctions(table);
    registerAssemblyFunctions(table);
    registerSimprepFunctions(table);
    registerGeometryFunctions(table);
    registerAppearanceFunctions(table);
    registerInterfaceDataFunctions(table);
}

void registerArrayFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProArrayAlloc, arrayAlloc);
    SIM_HOST_FUNCTION(table, ProArraySizeGet, arraySizeGet);
    SIM_HOST_FUNCTION(table, ProArrayFree, arrayFree);
    SIM_HOST_FUNCTION(table, ProWstringFree, wstringFree);
    SIM_HOST_FUNCTION(table, ProStringarrayFree, stringarrayFree);
}

}  // namespace sim
