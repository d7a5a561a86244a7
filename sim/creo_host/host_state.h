// Inside the simulated host: its state, the table of host functions it
// offers, and the registration of each group of host functions.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host_allocations.h"
#include "host_clock.h"
#include "call_record.h"
#include "host_records.h"
#include "message_catalog.h"
#include "session.h"
#include "host/pro_host_abi.h"
#include "user_script.h"

namespace sim {

// Name ("ProMdlCurrentGet_v") to host function. SIM_HOST_FUNCTION checks the
// function against the toolkit's signature for that name at compile time.
class FunctionTable {
public:
    // `failing` is the switch of the function's HostEntry (HostEntry::failing).
    void add(const std::string& name, ProHostFunction function, bool* failing)
    {
        functions_[name] = Entry{function, failing};
    }
    void remove(const std::string& name) { functions_.erase(name); }
    ProHostFunction find(const std::string& name) const
    {
        auto it = functions_.find(name);
        return it == functions_.end() ? nullptr : it->second.function;
    }
    bool has(const std::string& name) const { return functions_.count(name) != 0; }
    // From now on the function's entry asks the host whether it fails for
    // every subject (failsForEverySubject); a name not in the table is passed over.
    void checkFailures(const std::string& name)
    {
        auto it = functions_.find(name);
        if (it != functions_.end() && it->second.failing != nullptr)
            *it->second.failing = true;
    }

private:
    struct Entry {
        ProHostFunction function;
        bool* failing;
    };
    std::map<std::string, Entry> functions_;
};

// True when the live host behind `app` lists `function` in its
// failingEntries; the call is then recorded, as the function would have
// recorded it.
bool failsForEverySubject(ProAppId app, const char* function);

// Every host function runs under the host clock (host_clock.h): the table
// holds HostEntry<Site, signature>::call, which times a call of the function
// given at that registration site (a named function or a lambda without
// captures; its signature is checked against the toolkit's at compile time).
// A function a host lists in its failingEntries answers PRO_TK_GENERAL_ERROR
// without running. Only entries whose switch a host turned on (it stays on
// for the process) ask the host: elsewhere the check costs one flag.
template <typename Site, typename Signature>
struct HostEntry;
template <typename Site, typename... Args>
struct HostEntry<Site, ProError (*)(ProAppId, Args...)> {
    static inline ProError (*target)(ProAppId, Args...) = nullptr;
    static inline const char* functionName = nullptr;  // "ProMdlCurrentGet"
    static inline bool failing = false;
    static ProError call(ProAppId app, Args... args)
    {
        HostClock::Inside inside;
        if (failing && failsForEverySubject(app, functionName))
            return PRO_TK_GENERAL_ERROR;
        return target(app, args...);
    }
};

#define SIM_HOST_FUNCTION(table, name, function)                                                                       \
    do {                                                                                                               \
        struct Site;                                                                                                   \
        using Entry = sim::HostEntry<Site, name##_v_fn>;                                                               \
        Entry::target = (function);                                                                                    \
        Entry::functionName = #name;                                                                                   \
        (table).add(#name "_v", reinterpret_cast<ProHostFunction>(&Entry::call), &Entry::failing);                     \
    } while (0)

struct SelectionStore;  // host_assemblies.cpp

struct HostState {
    static constexpr std::uint32_t kMagic = 0x43524f48;
    std::uint32_t magic = kMagic;

    FunctionTable table;
    std::map<std::string, int> lookups;

    Session session;
    UserScript script;
    MessageCatalog messages;
    HostAllocations allocations;

    std::vector<std::unique_ptr<Command>> commands;
    std::vector<std::unique_ptr<Dialog>> dialogs;  // every dialog created, in order
    std::vector<Dialog*> activeDialogs;            // innermost last
    std::vector<FileDialogRequest> fileDialogs;
    std::shared_ptr<SelectionStore> selections;  // what ProSelect handed out

    CallRecord calls;                     // host functions called
    std::vector<std::string> transcript;  // what a user would have seen and done
    std::vector<std::string> errors;      // misuse of the host by the plug-in, script failures

    // Plug-in callbacks of host visits running now (nested visits count each).
    int callbackDepth = 0;
    // Host functions ("ProMdlNameGet") that throw when called inside a callback.
    std::set<std::string> throwingInCallbacks;
    // Host functions that fail, for every subject ("") or one subject; the
    // subject is what the function names in its description (a model name,
    // "model:feature id", ...). Only functions that check their faults
    // themselves read this.
    std::set<std::pair<std::string, std::string>> failures;
    // Functions CreoHost::failFunction switched to fail for every subject:
    // their entries fail them before they run (HostEntry), so any function
    // can be made to fail, whether it checks its faults or not.
    std::set<std::string> failingEntries;
    bool fails(const std::string& function, const std::string& subject) const
    {
        return failures.count({function, ""}) != 0 || failures.count({function, subject}) != 0;
    }

    void error(const std::string& message)
    {
        errors.push_back(message);
        transcript.push_back("host error: " + message);
    }
    void note(const std::string& message) { transcript.push_back(message); }

    Command* commandById(ProCmdId id) const;
    Command* commandByName(const std::string& name) const;
    Dialog* liveDialog(const std::string& name) const;
};

// The host state behind an application id, with the call recorded; null
// (and nothing recorded) when the id is not a live host's. Throws
// std::runtime_error for a function switched to throw inside callbacks
// while a callback runs.
HostState* enterHost(ProAppId app, const char* function);

// Gives back the record of `kind` that `handle` is, for the free function
// `function`: PRO_TK_NO_ERROR, or a host error naming `what` and
// PRO_TK_GENERAL_ERROR when the handle is no live record of that kind.
ProError freeHostRecord(HostState& state, const char* function, const std::string& kind, const void* handle,
                        const char* what);

// The model behind a handle; null for a null handle, and null with a host
// error for a handle that is no model.
Model* validModel(HostState& state, ProMdl handle, const char* function);
// enterHost, then validModel; the state goes to stateOut when given.
Model* enterModel(ProAppId app, const char* function, ProMdl handle, HostState** stateOut = nullptr);

// The subject of a feature's or layer item's faults: "model:id".
std::string featureSubject(const Model& model, int featureId);

// A host matrix from a fixture's 16 numbers.
void copyMatrix(const Matrix16& source, ProMatrix target);

// Marks the host as inside a plug-in callback for the life of the object.
class CallbackScope {
public:
    explicit CallbackScope(HostState& state) : state_(state) { ++state_.callbackDepth; }
    ~CallbackScope() { --state_.callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    HostState& state_;
};

// Registering and forgetting live hosts, so app ids can be checked.
void registerLiveHost(HostState* state);
void unregisterLiveHost(HostState* state);

// Every host function this host offers; the groups below one by one, each
// area in a file of its own (host_<area>.cpp).
void registerHostFunctions(FunctionTable& table);
void registerArrayFunctions(FunctionTable& table);
void registerCommandFunctions(FunctionTable& table);
void registerMessageFunctions(FunctionTable& table);
void registerFileDialogFunctions(FunctionTable& table);
void registerDialogFunctions(FunctionTable& table);
void registerModelFunctions(FunctionTable& table);
void registerViewFunctions(FunctionTable& table);
void registerFeatureFunctions(FunctionTable& table);
void registerAssemblyFunctions(FunctionTable& table);
void registerSimprepFunctions(FunctionTable& table);
void registerGeometryFunctions(FunctionTable& table);
void registerAppearanceFunctions(FunctionTable& table);
void registerInterfaceDataFunctions(FunctionTable& table);

// Text helpers shared by the host functions.
std::string narrow(const wchar_t* text);      // wide to UTF-8, null gives ""
std::wstring widen(const std::string& text);  // UTF-8 to wide
// Copies text into a wide field of `size` elements; false (field untouched)
// when it does not fit with its terminator.
bool copyToField(wchar_t* field, int size, const std::wstring& text);
// Runs a plug-in callback, recording an exception that escapes it.
// The host clock stops while the callback runs.
template <typename F>
bool runPluginCallback(HostState& state, const std::string& what, F&& callback)
{
    HostClock::Outside outside;
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        state.error("exception escaped " + what + ": " + e.what());
    } catch (...) {
        state.error("exception escaped " + what);
    }
    return false;
}

}  // namespace sim
