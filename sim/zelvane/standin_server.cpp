#include "standin_server.h"

#include "loopback_socket.h"
#include "scene_frames.h"
#include "scene_model_sets.h"
#include "standin_config.h"
#include "whole_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include "platform/files.h"
#include "platform/process.h"

namespace zelvane_sim {

namespace {

// A whole scene may reach 512 MiB, far more than one frame's 1 MiB.
constexpr size_t kMaxSceneBytes = size_t(512) << 20;
constexpr int kReceiveTimeoutMs = 60000;

}  // namespace

StandinOptions optionsFromEnvironment()
{
    StandinOptions options;
    options.version = intSetting(kVersionVariable, kDefaultVersion, 1, 1000);
    options.port = intSetting(kPortVariable, 0, 0, 65535);
    // Only 0 or 1 is taken; any other value keeps the port announced.
    options.announcePort = intSetting(kAnnouncePortVariable, 1, 0, 1) != 0;
    options.idleSeconds = intSetting(kIdleVariable, kDefaultIdleSeconds, 1, 86400);
    options.runDir = runDirectory(true);
    options.scenesDir = textSetting(kScenesVariable);
    return options;
}

StandinServer::StandinServer(const StandinOptions& opts) : options(opts) {}

StandinServer::~StandinServer()
{
    // Only an instance that announced removes its file, so a failed start touches no file.
    if (announced)
        std::remove(announcementPath(options.runDir, info.processId).c_str());
    closeSocket(listener);
}

bool StandinServer::start()
{
    if (options.runDir.empty()) {
        std::fprintf(stderr, "zelvane_standin: no usable run folder (set %s)\n", kRunDirVariable);
        return false;
    }
    listener = listenLoopback(options.port, boundPort);
    if (listener < 0) {
        std::fprintf(stderr, "zelvane_standin: cannot listen on 127.0.0.1:%d\n", options.port);
        return false;
    }
    info.versionMajor = options.version;
    info.processId = platform::currentProcessId();
    // With port 0 announced, clients must find the instance by scanning the port range.
    info.livelinkPort = options.announcePort ? boundPort : 0;
    if (!announce()) {
        std::fprintf(stderr, "zelvane_standin: cannot announce in %s\n", options.runDir.c_str());
        return false;
    }
    std::fprintf(stderr, "zelvane_standin: version %d, process %lld, listening on 127.0.0.1:%d\n", options.version,
                 static_cast<long long>(info.processId), boundPort);
    return true;
}

bool StandinServer::announce()
{
    // A later failed rewrite keeps announced true, so the destructor still removes the file
    // written earlier.
    announced = writeAnnouncement(options.runDir, info) || announced;
    return announced;
}

void StandinServer::run(const volatile std::sig_atomic_t& stop)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.idleSeconds);
    while (!stop && Clock::now() < deadline) {
        // Only an answer of 1 leads to accept; any other answer goes round again, so stop and the
        // deadline are checked between waits.
        if (waitForData(listener, 200) != 1)
            continue;
        int connection = acceptConnection(listener);
        if (connection < 0)
            continue;
        serve(connection, stop);
        closeSocket(connection);
        // Idle time counts from the end of the last connection.
        deadline = Clock::now() + std::chrono::seconds(options.idleSeconds);
    }
}

bool StandinServer::saveScene(const std::string& data, std::string& path)
{
    char name[64];
    // Process 1234 and the third kept scene give scene-1234-0003.zvs. The count is raised before
    // this call, so numbering starts at 0001.
    std::snprintf(name, sizeof name, "scene-%lld-%04d.zvs", static_cast<long long>(info.processId), sceneCount);
    path = platform::joinPath(options.scenesDir, name);
    return writeFileWhole(
        path, [&data](FILE* file) { return std::fwrite(data.data(), 1, data.size(), file) == data.size(); });
}

void StandinServer::serve(int connection, const volatile std::sig_atomic_t& stop)
{
    SceneFrameReader reader(kMaxSceneBytes);
    receiveChunks(
        connection,
        [&reader](const char* data, size_t size) {
            // Returning false stops receiving once the reader is Whole or Malformed.
            return reader.feed(data, size) == SceneFrameReader::State::Reading;
        },
        kReceiveTimeoutMs, &stop);
    // A connection that ends or stops before the end frame leaves the reader Reading, and that
    // scene is discarded just like a Malformed one.
    if (reader.state() != SceneFrameReader::State::Whole) {
        // Broken off, or not a scene at all: nothing of it is kept.
        std::fprintf(stderr, "zelvane_standin: scene broken off, discarded%s%s\n", reader.error().empty() ? "" : ": ",
                     reader.error().c_str());
        sendAll(connection, "error\n", 6);
        return;
    }
    // Told at once, so the sender knows the scene was taken before it is
    // read back and saved.
    sendAll(connection, "whole\n", 6);
    const std::string& data = reader.scene();
    // A first frame of length 0 gives a whole, empty scene.
    if (data.empty()) {
        sendAll(connection, "ok\n", 3);  // a link that sent nothing: nothing to show
        return;
    }
    // Only a scene that reads back is saved and shown.
    std::vector<std::string> modelSets;
    std::string error;
    if (!sceneModelSets(data, modelSets, error)) {
        std::fprintf(stderr, "zelvane_standin: unreadable scene discarded: %s\n", error.c_str());
        sendAll(connection, "error\n", 6);
        return;
    }
    // Only scenes that read back are counted for file names.
    ++sceneCount;
    bool ok = true;
    if (!options.scenesDir.empty()) {
        std::string path;
        if (saveScene(data, path)) {
            std::fprintf(stderr, "zelvane_standin: saved %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "zelvane_standin: cannot save the scene in %s\n", options.scenesDir.c_str());
            ok = false;
        }
    }
    // Names already remembered are skipped, so each name appears once, in order of first arrival.
    for (const std::string& name : modelSets)
        if (std::find(info.modelSets.begin(), info.modelSets.end(), name) == info.modelSets.end())
            info.modelSets.push_back(name);
    if (!announce())
        ok = false;
    // After a failed save or announcement the model sets are still kept, but the answer is error.
    sendAll(connection, ok ? "ok\n" : "error\n", ok ? 3 : 6);
}

}  // namespace zelvane_sim
