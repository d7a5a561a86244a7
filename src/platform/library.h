// Loading shared libraries at run time.
#pragma once

#include <string>

namespace platform {

typedef void* LibraryHandle;

// Loads the library at utf8Path (LoadLibraryW on Windows, dlopen here, all
// symbols resolved at once and kept local). Null when it does not load.
LibraryHandle loadLibrary(const std::string& utf8Path);

// The address of an exported symbol (GetProcAddress / dlsym), null when the
// library does not export it.
void* librarySymbol(LibraryHandle library, const char* name);

// Why the last loadLibrary or librarySymbol on this thread failed, as the
// system words it (dlerror / the system message of GetLastError); empty
// when the system gives no reason.
std::string lastLibraryError();

// Unloads a library that loadLibrary returned; null is ignored.
void freeLibrary(LibraryHandle library);

}  // namespace platform
