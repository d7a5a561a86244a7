/*
 * Loads the plug-in, resolves its two entries, and drives it through initialize, runCommand and
 * terminate, keeping every record in one HostState. That state pointer is the lookup context, the
 * live-host registration and the app id handed to the plug-in. Plug-in code runs only through
 * runPluginCallback, labelled by the callback's name. The destructor terminates before
 * unregistering and unloading, since terminate calls into the library.
 */
#include "creo_host.h"

#include <stdexcept>

#include "host_state.h"
#include "platform/library.h"

namespace sim {

namespace {

// Every lookup with a name is counted, even when the table lacks it, so tests see attempts at
// removed functions; a null name answers null uncounted.
ProHostFunction lookupHostFunction(void* context, const char* name)
{
    auto* state = static_cast<HostState*>(context);
    if (name == nullptr)
        return nullptr;
    state->lookups[name] += 1;
    return state->table.find(name);
}

}  // namespace

CreoHost::CreoHost(const std::string& pluginPath, const std::string& applicationFolder)
    : state_(std::make_unique<HostState>()), applicationFolder_(applicationFolder),
      interfaceVersion_(PRO_HOST_INTERFACE_VERSION_MAX)
{
    // The table is complete before any plug-in code can look something up; removeFunction and
    // failFunction change it afterwards.
    registerHostFunctions(state_->table);

    library_ = platform::loadLibrary(pluginPath);
    if (library_ == nullptr) {
        const std::string why = platform::lastLibraryError();
        throw std::runtime_error("cannot load plug-in " + pluginPath + ": " + (why.empty() ? "unknown error" : why));
    }
    initializeEntry_ = reinterpret_cast<ProUserInitializeFn>(platform::librarySymbol(library_, "user_initialize_plus"));
    terminateEntry_ = reinterpret_cast<ProUserTerminateFn>(platform::librarySymbol(library_, "user_terminate_plus"));
    // A throwing constructor never runs the destructor, so the library is freed here;
    // registerLiveHost comes after every throw, so nothing needs unregistering.
    if (initializeEntry_ == nullptr || terminateEntry_ == nullptr) {
        platform::freeLibrary(library_);
        library_ = nullptr;
        throw std::runtime_error("plug-in " + pluginPath + " lacks user_initialize_plus or user_terminate_plus");
    }
    registerLiveHost(state_.get());
}

CreoHost::~CreoHost()
{
    terminate();
    unregisterLiveHost(state_.get());
    platform::freeLibrary(library_);
}

void CreoHost::setInterfaceVersion(int version) { interfaceVersion_ = version; }
// Table entries carry the "_v" suffix the kit looks up: removeFunction("ProMdlCurrentGet") drops
// "ProMdlCurrentGet_v".
void CreoHost::removeFunction(const std::string& name) { state_->table.remove(name + "_v"); }
bool CreoHost::offersFunction(const std::string& name) const { return state_->table.has(name + "_v"); }

int CreoHost::initialize()
{
    // Static storage keeps these pointers valid after initialize returns, for a plug-in that holds
    // on to them.
    static char programName[] = "creo_host";
    static char* arguments[] = {programName, nullptr};
    static char displayVersion[] = "8.0.0.0";
    static char buildCode[] = "sim";
    static wchar_t errorBuffer[80];

    ProHostStartup startup{};
    startup.interfaceVersion = interfaceVersion_;
    startup.appId = appId();
    startup.lookup = &lookupHostFunction;
    startup.lookupContext = state_.get();
    startup.applicationFolder = applicationFolder_.c_str();
    startup.argc = 1;
    startup.argv = arguments;
    startup.displayVersion = displayVersion;
    startup.buildCode = buildCode;
    startup.errorBuffer = errorBuffer;

    // Set before the call, so terminate still runs user_terminate_plus when the entry answers
    // non-zero.
    initialized_ = true;
    int result = -1;
    runPluginCallback(*state_, "user_initialize_plus", [&] { result = initializeEntry_(&startup); });
    state_->note("initialize: " + std::to_string(result));
    // Only a result of 0 lets runCommand run commands.
    running_ = result == 0;
    if (running_) {
        std::string names;
        for (const auto& c : state_->commands)
            names += (names.empty() ? "" : ", ") + c->name;
        state_->note("commands: " + names);
    }
    return result;
}

void CreoHost::terminate()
{
    // At most once, and only after initialize; the destructor calls it unconditionally and relies
    // on this.
    if (!initialized_ || terminated_)
        return;
    terminated_ = true;
    running_ = false;
    runPluginCallback(*state_, "user_terminate_plus", [&] { terminateEntry_(); });
    state_->note("terminate");
}

void CreoHost::loadModel(const std::string& fixturePath) { state_->session.loadFixture(fixturePath); }
void CreoHost::loadModelText(const std::string& fixtureXml) { state_->session.parseFixture(fixtureXml); }
Session& CreoHost::session() { return state_->session; }
UserScript& CreoHost::script() { return state_->script; }

int CreoHost::runCommand(const std::string& name)
{
    Command* command = state_->commandByName(name);
    if (!running_ || command == nullptr) {
        state_->note("run " + name + ": no such command");
        return -1;
    }
    ProCmdAccessState access = PRO_CMD_ACCESS_AVAILABLE;
    // A command without an access function counts as available.
    if (command->access != nullptr)
        runPluginCallback(*state_, "the access function of " + name, [&] { access = command->access(0); });
    if (access != PRO_CMD_ACCESS_AVAILABLE) {
        state_->note("run " + name + ": unavailable");
        return -1;
    }
    state_->note("run " + name);
    // The run is counted only once access passed, before the action runs.
    command->runCount += 1;
    int result = -1;
    runPluginCallback(*state_, "the action of " + name, [&] { result = command->action(command->id, nullptr); });
    state_->note("run " + name + ": " + std::to_string(result));
    // Script changes tied to this command apply whatever the action returned.
    applyModelChanges(name);
    return result;
}

// What the user script changes in the models once the command has ended.
void CreoHost::applyModelChanges(const std::string& command)
{
    for (const ModelChange& change : state_->script.models().takeChangesAfter(command)) {
        Model* model = state_->session.find(change.model);
        // An unknown model is reported and skipped; later changes still apply.
        if (model == nullptr) {
            state_->error("script: after " + command + ": no model " + change.model);
            continue;
        }
        state_->session.setVerstamp(*model, change.verstamp);
        state_->note("model " + change.model + " changed: version " + change.verstamp);
    }
}

const std::vector<std::unique_ptr<Command>>& CreoHost::commands() const { return state_->commands; }
const Command* CreoHost::command(const std::string& name) const { return state_->commandByName(name); }
const std::vector<std::unique_ptr<Dialog>>& CreoHost::dialogs() const { return state_->dialogs; }

const Dialog* CreoHost::lastDialog(const std::string& name) const
{
    // Searching from the newest, so repeated dialogs of one name give the latest.
    for (auto it = state_->dialogs.rbegin(); it != state_->dialogs.rend(); ++it)
        if ((*it)->name == name)
            return it->get();
    return nullptr;
}

const std::vector<FileDialogRequest>& CreoHost::fileDialogs() const { return state_->fileDialogs; }

int CreoHost::lookupCount(const std::string& hostName) const
{
    auto it = state_->lookups.find(hostName);
    return it == state_->lookups.end() ? 0 : it->second;
}

int CreoHost::callCount(const std::string& function) const { return state_->calls.count(function); }
void CreoHost::keepCallOrder(bool on) { state_->calls.keepOrder(on); }
const std::vector<std::string>& CreoHost::calls() const { return state_->calls.order(); }
const std::vector<std::string>& CreoHost::transcript() const { return state_->transcript; }
const std::vector<std::string>& CreoHost::errors() const { return state_->errors; }
std::size_t CreoHost::liveAllocations() const { return state_->allocations.live(); }
std::map<std::string, std::size_t> CreoHost::liveAllocationsByKind() const { return state_->allocations.liveByKind(); }
void CreoHost::failFunction(const std::string& name, const std::string& subject)
{
    state_->failures.insert({name, subject});
    // A subject only records that pair; an empty subject also marks the entry failing for every
    // subject and has the table check failures on its "_v" name.
    if (!subject.empty())
        return;
    state_->failingEntries.insert(name);
    state_->table.checkFailures(name + "_v");
}
void CreoHost::throwInsideCallbacks(const std::string& name) { state_->throwingInCallbacks.insert(name); }
// The state pointer doubles as the app id, so it is unique per host and stable for the host's
// lifetime.
ProAppId CreoHost::appId() const { return reinterpret_cast<ProAppId>(state_.get()); }

}  // namespace sim
