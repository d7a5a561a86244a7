// posix_spawn, with a reaper thread per started process.
//
// A started program must neither be waited for nor be left as a zombie once
// it ends. The classic double fork would need fork() inside a multi-threaded
// host, where the child may only call async-signal-safe functions; installing
// a SIGCHLD handler, or setting SIGCHLD to SIG_IGN, would change the host's
// own child handling. Instead a detached thread blocks in waitpid() on the one
// process id it started: it reaps exactly that child and no other, costs
// nothing while it waits, and ends with the child. Should the host reap the
// child itself (a SIGCHLD handler calling waitpid(-1), or SIGCHLD ignored),
// waitpid() simply fails with ECHILD and the thread ends.
#include "platform/process.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace platform {
namespace {

void reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// posix_spawn attributes and actions, released however start ends.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    bool haveAttributes = false;
    bool haveActions = false;

    bool prepare()
    {
        haveAttributes = posix_spawnattr_init(&attributes) == 0;
        haveActions = posix_spawn_file_actions_init(&actions) == 0;
        if (!haveAttributes || !haveActions)
            return false;
        // The child starts with no blocked signals and with the default action
        // for the signals a host commonly ignores (ignored signals would
        // otherwise stay ignored across exec).
        sigset_t noSignals;
        sigemptyset(&noSignals);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
            sigaddset(&defaults, signal);
        if (posix_spawnattr_setsigmask(&attributes, &noSignals) != 0 ||
            posix_spawnattr_setsigdefault(&attributes, &defaults) != 0 ||
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0)
            return false;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // No handles inherited beyond the standard streams.
        if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0)
            return false;
#endif
        return true;
    }

    ~SpawnSetup()
    {
        if (haveActions)
            posix_spawn_file_actions_destroy(&actions);
        if (haveAttributes)
            posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

bool startProcess(const std::string& utf8Path, int64_t* processId)
{
    if (utf8Path.empty())
        return false;
    SpawnSetup setup;
    if (!setup.prepare())
        return false;
    char* const arguments[] = {const_cast<char*>(utf8Path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, utf8Path.c_str(), &setup.actions, &setup.attributes, arguments, environ) != 0)
        return false;
    try {
        std::thread(reap, pid).detach();
    } catch (...) {
        // No thread to spare: the child runs all the same; it is reaped when
        // the host reaps its children or ends.
    }
    if (processId)
        *processId = pid;
    return true;
}

bool killProcess(int64_t processId)
{
    if (processId <= 0 || static_cast<pid_t>(processId) != processId)
        return false;
    return kill(static_cast<pid_t>(processId), SIGKILL) == 0;
}

int64_t currentProcessId() { return getpid(); }

bool processRunning(int64_t processId)
{
    if (processId <= 0 || static_cast<pid_t>(processId) != processId)
        return false;
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM)
        return false;
    // An ended process that nobody has reaped yet still answers kill(); its
    // state in /proc, where there is one, tells it apart.
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    if (!stat)
        return true;
    std::string line;
    std::getline(stat, line);
    const size_t paren = line.rfind(')');
    if (paren != std::string::npos && paren + 2 < line.size())
        return line[paren + 2] != 'Z' && line[paren + 2] != 'X';
    return true;
}

}  // namespace platform
