// The stand-in Zelvane executable. Started without arguments; configured
// through its environment (see standin_config.h).
#include "standin_config.h"
#include "standin_server.h"

#include "platform/stop_request.h"

#include <csignal>
#include <cstdio>

int main(int argc, char**)
{
    if (argc > 1) {
        std::fprintf(stderr, "zelvane_standin takes no arguments; it is configured through its environment\n");
        return 2;
    }
    // SIGTERM and SIGINT here, a stop request on Windows.
    const volatile std::sig_atomic_t& stopRequested = platform::watchStopRequests();
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif

    zelvane_sim::StandinServer server(zelvane_sim::optionsFromEnvironment());
    if (!server.start())
        return 1;
    server.run(stopRequested);
    std::fprintf(stderr, "zelvane_standin: exiting\n");
    return 0;
}
