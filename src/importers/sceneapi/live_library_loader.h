// Loads Zelvane's live library once per process from the installation found
// in the registry and hands out its two interfaces.
#pragma once

#include "live_library_api.h"
#include "platform/library.h"

// The process-wide loader: at most one exists, reached through
// liveLibraryLoader(). It owns the root; the root owns the interfaces.
struct zelvane_live_loader {
    LiveLibraryRoot* root = nullptr;
    platform::LibraryHandle module = nullptr;
};

// The live scene interface of the library of an installation with a major
// version in [minVersion, maxVersion]; null when the library does not load or
// has none. The versions matter only when the library has to be loaded.
tnxScene_api* getLiveSceneApi(int minVersion, int maxVersion);

// The library's query interface, as getLiveSceneApi.
LiveQueryApi* tnx_get_query_api(int minVersion, int maxVersion);

// Deletes the root, frees the library and discards the loader; does nothing
// when there is none.
void unloadLiveLibrary();

// Loads the library into loader: only from the installation's "BinFolder",
// which must be an absolute path. True when the entry returned a root.
bool loadLiveLibrary(zelvane_live_loader* loader, int minVersion, int maxVersion);

// The current loader, null when none exists.
zelvane_live_loader* liveLibraryLoader();
