/*
 * Maps each loading call onto dlopen, dlsym, dlerror and dlclose, turning an empty path or a null
 * handle into a null result before the system is asked.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace platform {

LibraryHandle loadLibrary(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return nullptr;
    return dlopen(utf8Path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(LibraryHandle library, const char* name)
{
    if (!library || !name)
        return nullptr;
    return dlsym(library, name);
}

std::string lastLibraryError()
{
    // dlerror clears the error it reports, so a second call with no new failure gives an empty
    // string.
    const char* why = dlerror();
    return why ? why : "";
}

void freeLibrary(LibraryHandle library)
{
    if (library)
        dlclose(library);
}

}  // namespace platform
