// A simulated Creo host: loads the plug-in library, starts it through the
// host kit's entry with this host's function table, serves models from a
// fixture, runs the registered commands by name, plays the user from a
// script, and records what the plug-in did (commands, dialogs, file dialogs,
// host calls) for tests and the transcript.
//
//   sim::CreoHost host(pluginPath, applicationFolder);
//   host.loadModel("part.xml");
//   host.script().answerSaveDialog("/tmp/part.zvs");
//   host.script().dialog("ExportFinished").press("ExportOk");
//   host.initialize();
//   host.runCommand("ZV8_Plugin_Export");
//   host.lastDialog("ExportFinished")->component("ExportFinishedLabel")->attribute("text");
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_records.h"
#include "session.h"
#include "host/pro_host_abi.h"
#include "user_script.h"

namespace sim {

struct HostState;

class CreoHost {
public:
    // Loads the plug-in library; throws std::runtime_error when it cannot be
    // loaded or lacks the two entries. The application folder holds text/.
    CreoHost(const std::string& pluginPath, const std::string& applicationFolder);
    ~CreoHost();  // terminates a started plug-in, then unloads it
    CreoHost(const CreoHost&) = delete;
    CreoHost& operator=(const CreoHost&) = delete;

    // Before initialize: the interface version the host reports (default 1),
    // and host functions to leave out of the table ("ProMdlCurrentGet").
    void setInterfaceVersion(int version);
    void removeFunction(const std::string& name);
    bool offersFunction(const std::string& name) const;

    // user_initialize_plus with this host's start-up record; its result.
    int initialize();
    // user_terminate_plus, once, when initialize was called; later commands
    // are refused.
    void terminate();
    bool isRunning() const { return running_; }

    // Models. Throws std::runtime_error for a fixture that does not read.
    void loadModel(const std::string& fixturePath);
    void loadModelText(const std::string& fixtureXml);
    Session& session();

    UserScript& script();

    // Runs a registered command as a user's pick: its access function must
    // answer "available". Returns the action's result, or -1 when there is no
    // such command, it is unavailable or the host is not running.
    int runCommand(const std::string& name);
    const std::vector<std::unique_ptr<Command>>& commands() const;
    const Command* command(const std::string& name) const;

    // Every dialog created, in order of creation; the newest of a name.
    const std::vector<std::unique_ptr<Dialog>>& dialogs() const;
    const Dialog* lastDialog(const std::string& name) const;
    const std::vector<FileDialogRequest>& fileDialogs() const;

    // How often the kit looked a host function up ("ProMdlCurrentGet_v").
    int lookupCount(const std::string& hostName) const;
    // Host functions called ("ProCmdIconSet"): a count per function, and
    // their order once keepCallOrder was switched on.
    int callCount(const std::string& function) const;
    void keepCallOrder(bool on);
    const std::vector<std::string>& calls() const;
    // What a user would have seen and done, a line each.
    const std::vector<std::string>& transcript() const;
    // The plug-in's misuse of the host and steps the script could not take;
    // empty in a clean run.
    const std::vector<std::string>& errors() const;
    // Host arrays, strings and records handed out and not yet given back: in
    // all, and by kind ("array", "layer array", "verstamp", ...; kinds with
    // nothing live are left out).
    std::size_t liveAllocations() const;
    std::map<std::string, std::size_t> liveAllocationsByKind() const;

    // Faults a test switches on. failFunction: the host function fails for
    // every subject (""), or for one: a model name for model functions and
    // for ProSimprepSelect, "model:id" for feature, layer-item and component
    // functions (ProAsmcomppathTrfGet: the path's last component),
    // "model:layer" for ProLayerDisplaystatusGet, "model:representation" for
    // ProSimprepdataGet and the representation's name for the functions on
    // its data. Any host function can be made to fail for every subject,
    // also one without faults of its own: it then answers
    // PRO_TK_GENERAL_ERROR without running. throwInsideCallbacks: the host
    // function raises an exception
    // when the plug-in calls it from inside a visit's filter or action.
    void failFunction(const std::string& name, const std::string& subject = std::string());
    void throwInsideCallbacks(const std::string& name);

    void* pluginHandle() const { return library_; }
    ProAppId appId() const;
    const std::string& applicationFolder() const { return applicationFolder_; }

private:
    void applyModelChanges(const std::string& command);

    std::unique_ptr<HostState> state_;
    void* library_ = nullptr;
    std::string applicationFolder_;
    int interfaceVersion_;
    bool initialized_ = false;
    bool running_ = false;
    bool terminated_ = false;
    ProUserInitializeFn initializeEntry_ = nullptr;
    ProUserTerminateFn terminateEntry_ = nullptr;
};

}  // namespace sim
