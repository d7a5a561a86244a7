// Entry of the scripted live library (see fake_live_library.h).
#include "fake_live_library.h"

#include "platform/environment.h"

#include <string>

namespace {

// True only when the variable is set to exactly "1"; an unset variable or any other value counts
// as off.
bool flag(const char* name)
{
    std::string value;
    return platform::environmentValue(name, value) && value == "1";
}

}  // namespace

extern "C" ZELVANE_LIVE_EXPORT LiveLibraryRoot* zelvane_live_initialize()
{
    if (flag("FAKE_LIVE_ENTRY_NULL"))
        return nullptr;
    // Each call builds a new root whose scene and query interfaces follow the two variables.
    return new fakelive::FakeRoot(flag("FAKE_LIVE_NO_SCENE"), flag("FAKE_LIVE_NO_QUERY"));
}
