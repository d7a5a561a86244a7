// The simulated host's functions serving the plug-in code linked into this
// test program: starts the program's own host kit against a host state, so
// plug-in functions can be called directly with the host behind them.
#pragma once

#include "host_in_process.h"

#include <gtest/gtest.h>

class InProcessHost : public sim::InProcessHost {
public:
    // user_initialize_plus of this program's kit, started from the source tree.
    int start() { return sim::InProcessHost::start(ZV_SOURCE_ROOT); }
};
