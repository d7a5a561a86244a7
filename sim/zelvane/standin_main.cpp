// The stand-in Zelvane executable. Started without arguments; configured
// through its environment (see standin_config.h).
#include "standin_config.h"
#include "standin_server.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "zelvane_standin takes no arguments; it is configured through its environment\n");
        return 2;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    zelvane_sim::StandinServer server(zelvane_sim::optionsFromEnvironment());
    if (!server.start())
        return 1;
    server.run(stopRequested);
    std::fprintf(stderr, "zelvane_standin: exiting\n");
    return 0;
}
