// A shared library that loads but lacks the live library's entry.
#include "live_library_api.h"

extern "C" ZELVANE_LIVE_EXPORT int fake_live_unrelated_export() { return 42; }
