// Entry of the scripted live library (see fake_live_library.h).
#include "fake_live_library.h"

#include <cstdlib>
#include <cstring>

namespace {

bool flag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

extern "C" ZELVANE_LIVE_EXPORT LiveLibraryRoot* zelvane_live_initialize() {
    if (flag("FAKE_LIVE_ENTRY_NULL"))
        return nullptr;
    return new fakelive::FakeRoot(flag("FAKE_LIVE_NO_SCENE"), flag("FAKE_LIVE_NO_QUERY"));
}
