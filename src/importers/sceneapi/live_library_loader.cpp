/*
 * Loads the live library lazily, on the first request for either interface, and keeps it in one
 * file-level loader that later requests reuse. getFromRoot creates the loader and runs
 * loadLiveLibrary. If loading fails, unloadLiveLibrary discards the loader at once, so the next
 * request starts a fresh attempt. The version bounds are read only during that load.
 */
#include "live_library_loader.h"

#include "FILELog.h"
#include "install_lookup.h"
#include "platform/files.h"
#include "platform/text.h"

#include <string>
#include <vector>

namespace {

// Null until getFromRoot creates the loader; unloadLiveLibrary sets it back to null.
zelvane_live_loader* theLoader = nullptr;

// The folder as the log shows it: each character reduced to its low 8 bits.
std::string narrowed(const std::wstring& text)
{
    std::string result;
    result.reserve(text.size());
    for (wchar_t c : text)
        result.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
    return result;
}

// The files to try, in order. Only an absolute folder is used: a library
// found through the current folder could be one planted in the user's
// project folder, and it would run inside the host.
std::vector<std::wstring> libraryCandidates(const std::wstring& folder, int version)
{
    std::vector<std::wstring> names;
    if (!platform::isAbsolutePath(platform::wideToUtf8(folder)))
        return names;
    const std::wstring stem = version <= 5 ? L"tnxzelvanelive" : L"tnxzelvanelive6_";
    const std::wstring base = tnx::joinPath(folder, stem);
    // The 32 name is tried before the 64 name; the loop in loadLiveLibrary stops at the first that
    // loads.
    names.push_back(base + L"32.so");
    names.push_back(base + L"64.so");
    return names;
}

template <typename Get>
auto getFromRoot(int minVersion, int maxVersion, Get get) -> decltype(get(static_cast<LiveLibraryRoot*>(nullptr)))
{
    if (theLoader == nullptr) {
        theLoader = new zelvane_live_loader();
        // A failed load is undone here, so theLoader returns to null and a later call, perhaps
        // with other bounds, retries from scratch.
        if (!loadLiveLibrary(theLoader, minVersion, maxVersion)) {
            unloadLiveLibrary();
            return nullptr;
        }
    }
    return theLoader->root ? get(theLoader->root) : nullptr;
}

}  // namespace

zelvane_live_loader* liveLibraryLoader() { return theLoader; }

tnxScene_api* getLiveSceneApi(int minVersion, int maxVersion)
{
    return getFromRoot(minVersion, maxVersion, [](LiveLibraryRoot* root) { return root->sceneApi(); });
}

LiveQueryApi* tnx_get_query_api(int minVersion, int maxVersion)
{
    FILE_LOG(tnx::logDEBUG4) << "tnx_get_query_api -> zelvane_live_loader: " << static_cast<const void*>(theLoader);
    return getFromRoot(minVersion, maxVersion, [](LiveLibraryRoot* root) { return root->queryApi(); });
}

void unloadLiveLibrary()
{
    if (theLoader == nullptr)
        return;
    // The root is deleted while the module is still loaded, since its destructor is code inside
    // that library.
    delete theLoader->root;
    platform::freeLibrary(theLoader->module);
    delete theLoader;
    theLoader = nullptr;
}

bool loadLiveLibrary(zelvane_live_loader* loader, int minVersion, int maxVersion)
{
    int version = -1;
    // readBinFolder fills version, which picks the file stem in libraryCandidates.
    const std::wstring folder = tnx::readBinFolder(minVersion, maxVersion, version);
    if (folder.empty())
        return false;
    FILE_LOG(tnx::logDEBUG4) << narrowed(folder);
    for (const std::wstring& name : libraryCandidates(folder, version)) {
        // Each failed attempt leaves module null, so after the loop it is null only when no
        // candidate loaded.
        loader->module = platform::loadLibrary(platform::wideToUtf8(name));
        if (loader->module != nullptr)
            break;
    }
    FILE_LOG(tnx::logDEBUG4) << "initialize shared handle: " << static_cast<const void*>(loader->module);
    if (loader->module == nullptr) {
        FILE_LOG(tnx::logWARNING) << "NO shared handle";
        return false;
    }
    void* entry = platform::librarySymbol(loader->module, "zelvane_live_initialize");
    // A missing entry leaves root null: the call returns false with the module still loaded, and
    // getFromRoot then unloads it.
    if (entry != nullptr)
        loader->root = reinterpret_cast<ZelvaneLiveInitializeFn>(entry)();
    FILE_LOG(tnx::logDEBUG4) << "ZelVane live: " << static_cast<const void*>(loader->root);
    return loader->root != nullptr;
}
