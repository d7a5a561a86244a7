// The host kit: the plug-in's half of the start-up with the host. It keeps
// the application id, the host's function lookup and the folders chosen at
// start-up; the toolkit trampolines (host_kit.cpp) read them.
#pragma once

#include <string>

#include "host/pro_types.h"

namespace hostkit {

// True between a successful start-up and user_terminate_plus.
bool isStarted();

// The folder the host finds the message file in, and the one for icons and
// dialog resources; empty before start-up.
const std::wstring& textFolder();
const std::wstring& resourceFolder();

ProAppId applicationId();

}  // namespace hostkit
