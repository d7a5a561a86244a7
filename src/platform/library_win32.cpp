#include "platform/library.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

LibraryHandle loadLibrary(const std::string& utf8Path) {
    if (utf8Path.empty())
        return nullptr;
    return reinterpret_cast<LibraryHandle>(LoadLibraryW(utf8ToWide(utf8Path).c_str()));
}

void* librarySymbol(LibraryHandle library, const char* name) {
    if (!library || !name)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void freeLibrary(LibraryHandle library) {
    if (library)
        FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace platform
