// The stand-in Zelvane instance: listens on 127.0.0.1, announces itself in
// the run folder, takes live scenes one connection at a time, and keeps only
// a scene that arrived whole (its end frame came) and reads back: that one it
// saves as a ".zvs" file and remembers the model sets it shows. A broken or
// unreadable scene is logged as discarded and nothing of it is saved. It
// answers "whole" when the end frame came, then "ok" or "error"; a broken
// scene gets "error" alone.
#pragma once

#include "instance_announcement.h"

#include <csignal>
#include <string>

namespace zelvane_sim {

struct StandinOptions {
    int version = 9;
    int port = 0;
    bool announcePort = true;
    int idleSeconds = 60;
    std::string runDir;
    std::string scenesDir;  // empty: scenes are not saved
};

StandinOptions optionsFromEnvironment();

class StandinServer {
public:
    explicit StandinServer(const StandinOptions& options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds, listens and announces. False (with a message on stderr) on failure.
    bool start();
    // Serves until stop becomes non-zero or the idle time passes.
    void run(const volatile std::sig_atomic_t& stop);

    int port() const { return boundPort; }

private:
    void serve(int connection, const volatile std::sig_atomic_t& stop);
    bool saveScene(const std::string& data, std::string& path);
    bool announce();

    StandinOptions options;
    InstanceInfo info;
    int listener = -1;
    int boundPort = 0;
    int sceneCount = 0;
    bool announced = false;
};

}  // namespace zelvane_sim
