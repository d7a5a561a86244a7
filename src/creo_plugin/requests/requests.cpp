#include "requests/requests.h"

#include "animation/animation_dialog.h"
#include "requests/assembly_walk.h"
#include "core/creo_plugin.h"
#include "core/path_tables.h"
#include "core/request_guard.h"
#include "platform/files.h"
#include "platform/text.h"
#include "requests/simplified_reps.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"
#include "core/unit_scale.h"

#include "DefaultRTModule.h"
#include "LightFileFactory.h"
#include "RepeatLinkFactory.h"
#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace {

enum class RequestKind { Export, Render, Update };

// Zelvane major versions the live link accepts.
constexpr int kMinZelvaneVersion = 8;
constexpr int kMaxZelvaneVersion = 9;

// The 8-bit scene file name must fit a field of this many bytes with its terminator.
constexpr size_t kSceneFileNameField = 1024;

// What a request learns of the current model before it builds its source.
// The top context points into the item table, so the two stay together.
struct RequestModel {
    RequestModel() = default;
    RequestModel(const RequestModel&) = delete;
    RequestModel& operator=(const RequestModel&) = delete;

    ProMdl model = nullptr;
    int mode = 0;
    std::string name;  // names the model's group, the Update's model set and the top geometry
    SimprepItemMap items;
    VisitContext top;
};

// Sets one of the plug-in's request flags (updating, requestFailed) for the
// life of the object and clears it afterwards, whichever way the request ends.
class RequestFlag {
public:
    RequestFlag(bool& flag, bool during) : flag_(flag) { flag_ = during; }
    ~RequestFlag() { flag_ = false; }
    RequestFlag(const RequestFlag&) = delete;
    RequestFlag& operator=(const RequestFlag&) = delete;

private:
    bool& flag_;
};

// The request's scene client, known to the export layers as requestClient
// while it lives. Building it opens the scene on the source.
class RequestClient {
public:
    RequestClient(CreoPlugin& plugin, tnx::LightFactory& source)
        : plugin_(plugin), client_(new tnx::tnxSceneapi_oo(source))
    {
        plugin_.requestClient = client_.get();
    }
    ~RequestClient()
    {
        client_.reset();
        plugin_.requestClient = nullptr;
    }
    RequestClient(const RequestClient&) = delete;
    RequestClient& operator=(const RequestClient&) = delete;

    tnx::tnxSceneapi_oo& operator*() const { return *client_; }
    tnx::tnxSceneapi_oo* operator->() const { return client_.get(); }

private:
    CreoPlugin& plugin_;
    std::unique_ptr<tnx::tnxSceneapi_oo> client_;
};

// With the mechanism prompt on, the user must accept the animation dialog.
bool passesMechanismPrompt(CreoPlugin& plugin)
{
    return !plugin.pluginSettings.promptForMechanism || promptForMechanismAnimation(plugin);
}

// Update in manual mode on an assembly: what the user picks replaces the
// last selection. The array stays the host's.
void takeManualSelection(CreoPlugin& plugin, int mode)
{
    plugin.selectedItems = nullptr;
    plugin.selectedCount = 0;
    if (!plugin.isManualSelection() || mode != PRO_MODE_ASSEMBLY) {
        return;
    }
    ProSelection* items = nullptr;
    int count = 0;
    // A failed or cancelled pick selects nothing, rather than whatever the
    // host left in the outputs.
    if (ProSelect("prt_or_asm", -1, nullptr, nullptr, nullptr, nullptr, &items, &count) != PRO_TK_NO_ERROR || !items ||
        count < 0) {
        return;
    }
    plugin.selectedItems = items;
    plugin.selectedCount = count;
}

// True when one of the selected items is the top model itself.
bool selectionHoldsTopModel(const CreoPlugin& plugin)
{
    for (int i = 0; i < plugin.selectedCount; ++i) {
        ComponentPath path = {};
        path.count = -1;  // a path the host does not give names nothing
        if (ProSelectionAsmcomppathGet(plugin.selectedItems[i], &path) == PRO_TK_NO_ERROR && path.count == 0) {
            return true;
        }
    }
    return false;
}

// The current model, its name, Creo's mode, the unit factor, Update's
// selection and the simplified representation. False ends the request: no
// model is current, the user cancelled the choice of representation, or a
// representation visit failed the request (plugin.requestFailed).
bool readCurrentModel(CreoPlugin& plugin, RequestKind kind, RequestModel& request)
{
    if (ProMdlCurrentGet(&request.model) != PRO_TK_NO_ERROR) {
        return false;
    }
    // A model without a name gets an empty one; an unknown mode is neither
    // part nor assembly.
    ProName wideName;
    queriedText(wideName, [&](wchar_t* out) { return ProMdlNameGet(request.model, out); });
    request.mode = queried(0, [](int* out) { return ProModeCurrentGet(out); });
    request.name = platform::wideToAnsi(wideName);

    plugin.unitFactor = unitScaleForModel(plugin, request.model);

    if (kind == RequestKind::Update) {
        takeManualSelection(plugin, request.mode);
    }
    request.top.insideSelection = kind == RequestKind::Update && selectionHoldsTopModel(plugin);
    request.top.simprepItems = &request.items;

    if (request.mode == PRO_MODE_ASSEMBLY && !chooseSimplifiedRep(request.model, request.top)) {
        return false;
    }
    return true;
}

// The import options, then the model's group with everything exportModel
// writes. foundModelSet: the live link's chosen Zelvane already shows the
// model (always false for Export).
void writeScene(CreoPlugin& plugin, RequestKind kind, tnx::tnxSceneapi_oo& client, RequestModel& request,
                bool foundModelSet)
{
    const bool toFile = kind == RequestKind::Export;
    tnx::DefaultRTModule options;
    options.setImportMode(true);
    options.setMergeGroups(false);
    options.setMergeObjects(false);
    options.setAdjustEnvironment(toFile || !foundModelSet);
    options.setAdjustCamera(toFile || !foundModelSet);
    options.setKeepOriginal(true);
    options.setUpVector(plugin.pluginSettings.upAxis);
    options.setMeterScale(plugin.unitFactor);
    if (kind != RequestKind::Update) {
        options.setSnapToGround(toFile || !foundModelSet);
    }
    options.setExt(false);
    client.addNode(&options);

    // The options block stays in text; from here arrays go as binary blocks.
    if (toFile) {
        client.sceneInterface()->setWriteOptions(WriteOptions::kBinaryArrays);
    }
    client.beginGroup(request.name);
    if (!toFile) {
        client.sceneInterface()->setFlags(GroupFlags::kSubAssembly);
    }
    exportModel(plugin, request.model, request.mode, request.top, request.name);
    stopIfRequestFailed(plugin);
    client.endGroup();
}

// The scene file's name as the file source reads it: UTF-8. False for a path
// that does not fit the 8-bit field or that holds a terminator of its own.
bool sceneFileName(const std::wstring& exportPath, std::string& fileName)
{
    if (exportPath.find(L'\0') != std::wstring::npos) {
        return false;
    }
    fileName = platform::wideToUtf8(exportPath);
    return fileName.size() < kSceneFileNameField;
}

void reportExportFailure(const std::string& fileName, const char* reason)
{
    std::fprintf(stderr, "Zelvane plug-in: the scene file \"%s\" was not written: %s\n", fileName.c_str(), reason);
}

// What the user sees of a live link that failed, on standard output.
void reportLiveFailure()
{
    std::printf("Failed");
    std::fflush(stdout);
}

void streamToLiveLink(CreoPlugin& plugin, RequestKind kind)
{
    if (kind == RequestKind::Render) {
        plugin.animationMap.clear();
    }
    if (!passesMechanismPrompt(plugin)) {
        return;
    }
    std::optional<RequestFlag> mark;
    if (kind == RequestKind::Update) {
        mark.emplace(plugin.updating, true);
    }
    RequestFlag failure(plugin.requestFailed, false);  // a request starts with no failure
    RequestModel request;
    if (!readCurrentModel(plugin, kind, request)) {
        if (plugin.requestFailed) {
            plugin.verstampCache.clear();
            reportLiveFailure();
        }
        return;
    }
    if (kind == RequestKind::Render) {
        plugin.verstampCache.clear();
    }

    tnx::RepeatLinkFactory source;
    if (kind == RequestKind::Render) {
        source.setModelSetName("");
        source.setPreferAnyInstance(false);
    } else {
        source.setModelSetName(request.name);
        source.setPreferAnyInstance(true);
    }
    source.setVersionRange(kMinZelvaneVersion, kMaxZelvaneVersion);

    bool failed = false;
    {
        // Inside the source's life, so the client goes first and the source
        // (which disconnects and unloads the live library) after it.
        RequestClient client(plugin, source);
        const bool found = source.foundModelSet();
        if (kind == RequestKind::Update && !found) {
            plugin.verstampCache.clear();
        }
        if (!client->sceneInterface()) {
            if (kind == RequestKind::Render) {
                reportLiveFailure();
            }
            return;
        }
        try {
            writeScene(plugin, kind, *client, request, found);
        } catch (const RequestFailed&) {
            failed = true;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Zelvane plug-in: the scene was not sent: %s\n", error.what());
            failed = true;
        } catch (...) {
            std::fprintf(stderr, "Zelvane plug-in: the scene was not sent: unknown error\n");
            failed = true;
        }
    }
    // A scene that failed part-way must never arrive as if whole: the link is
    // dropped without its end. Otherwise whether the scene arrived whole is
    // known only once it is closed. A transfer that started and broke off is
    // told by Update too: the user asked for it and it did not happen.
    if (failed) {
        source.abortScene();
    } else {
        source.closeScene();
    }
    if (source.linkBroken()) {
        // The stamps taken during the walk describe a scene Zelvane never
        // received whole: start afresh, so the next Update sends everything.
        plugin.verstampCache.clear();
        reportLiveFailure();
    }
}

// The Export's scene file as exportToFile (requests.h) says, but for the stamps.
bool writeSceneFile(CreoPlugin& plugin)
{
    if (!passesMechanismPrompt(plugin)) {
        return true;
    }
    if (plugin.pluginSettings.exportPath.empty()) {
        return true;
    }
    RequestFlag failure(plugin.requestFailed, false);  // a request starts with no failure
    RequestModel request;
    if (!readCurrentModel(plugin, RequestKind::Export, request)) {
        return !plugin.requestFailed;  // a failed representation visit: nothing was opened
    }
    plugin.verstampCache.clear();

    std::string fileName;
    if (!sceneFileName(plugin.pluginSettings.exportPath, fileName)) {
        reportExportFailure(fileName, "the path is too long");
        return false;
    }
    // The scene goes into a new file beside the chosen one, which replaces
    // it only once the scene is whole, so a failed export never costs the
    // earlier file. A symbolic link is followed to the file it ends at, which
    // is the one replaced, so the link stays. Standard output and what is not
    // a plain file (a device) are written directly.
    std::string target = fileName;
    if (fileName != "-" && !platform::resolveLinks(fileName, target)) {
        std::perror("resolving link");
        reportExportFailure(fileName, "the symbolic link could not be followed");
        return false;
    }
    // A file the user could not write in place is refused, as it was when
    // the scene was written into it. The scene is written through the very
    // file created beside it (its name could be taken over meanwhile), which
    // takes the mode and group of the scene it replaces before any is written;
    // until then only its owner may open it, so a private scene is never
    // readable by others through it.
    std::string temporary;
    FILE* created = nullptr;
    const platform::PathKind targetKind = fileName == "-" ? platform::PathKind::Other : platform::pathKind(target);
    const bool viaTemporary = targetKind != platform::PathKind::Other;
    if (viaTemporary && platform::isWritableOrMissing(target)) {
        created = platform::createFileBeside(target, temporary, targetKind == platform::PathKind::RegularFile);
    }
    if (viaTemporary && !created) {
        std::perror("opening file");
        reportExportFailure(fileName, ("could not open file: \"" + fileName + "\"").c_str());
        return false;
    }
    const std::string& openedName = viaTemporary ? temporary : fileName;

    std::unique_ptr<tnx::LightFileFactory> source;
    std::string reason;
    if (viaTemporary && !platform::copyModeAndGroup(target, created)) {
        std::perror("replacing file");
        reason = "could not replace the file";
    } else {
        try {
            source.reset(viaTemporary ? new tnx::LightFileFactory(created, fileName)
                                      : new tnx::LightFileFactory(fileName));
        } catch (const std::exception& error) {
            reason = error.what();
        }
    }
    if (!source) {
        reportExportFailure(fileName, reason.c_str());
        if (viaTemporary) {
            std::fclose(created);  // not taken over by a source that failed
            platform::removeRegularFile(temporary);
        }
        return false;
    }

    bool written = false;
    try {
        {
            RequestClient client(plugin, *source);
            if (client->sceneInterface()) {
                writeScene(plugin, RequestKind::Export, *client, request, false);
            }
        }
        // Closing here rather than in the destructor lets a failed write or
        // close be known.
        source->closeScene();
        written = true;
    } catch (const std::exception& error) {
        reportExportFailure(fileName, error.what());
    } catch (...) {
        reportExportFailure(fileName, "unknown error");
    }
    source.reset();
    if (written && viaTemporary && !platform::replaceFile(temporary, target)) {
        std::perror("replacing file");
        reportExportFailure(fileName, "could not replace the file");
        written = false;
    }
    // An incomplete scene must not pass for a good one: the new file goes.
    // A device written directly is never removed; "-" is standard output.
    if (!written && fileName != "-") {
        platform::removeRegularFile(openedName);
    }
    return written;
}

}  // namespace

bool exportToFile(CreoPlugin& plugin)
{
    const bool written = writeSceneFile(plugin);
    if (!written) {
        // As after a failed Render or Update: the stamps taken during the walk
        // describe a scene that was not written, so the next Update sends everything.
        plugin.verstampCache.clear();
    }
    return written;
}

void renderViaLiveLink(CreoPlugin& plugin) { streamToLiveLink(plugin, RequestKind::Render); }

void updateViaLiveLink(CreoPlugin& plugin) { streamToLiveLink(plugin, RequestKind::Update); }
