// The binary contract with Zelvane's live library.
//
// The library exports the C entry "zelvane_live_initialize", which returns a
// LiveLibraryRoot. The root owns Zelvane's own tnxScene_api (the live scene)
// and the query interface; the loader deletes the root, nobody deletes the two
// interfaces. The order of the virtual operations below is the library's
// vtable layout: never reorder, insert or remove one, including the
// operations this system does not call.
#pragma once

#include "tnxScene_api.h"

#include <cstdint>

// Lists the running Zelvane instances and reports what one of them shows.
// Texts it returns are zero-terminated XML owned by the library; callers parse
// them at once and keep nothing.
class LiveQueryApi {
public:
    virtual const char* listInstances() = 0;
    virtual bool openInstance(int64_t processId) = 0;
    virtual bool reservedQueryOp2() = 0;  // not called by this system
    virtual bool closeInstance() = 0;
    virtual bool reservedQueryOp4() = 0;  // not called by this system
    virtual bool reservedQueryOp5() = 0;  // not called by this system
    virtual const char* instanceStatus() = 0;

protected:
    // The root owns the interface; it is never deleted through this type,
    // and a destructor here would move the slots above.
    ~LiveQueryApi() = default;
};

class LiveLibraryRoot {
public:
    virtual ~LiveLibraryRoot() {}
    virtual tnxScene_api* sceneApi() = 0;
    virtual LiveQueryApi* queryApi() = 0;
};

// How a live library (or what takes its place) declares its exports, in the
// form both compilers take.
#if defined(_WIN32)
#define ZELVANE_LIVE_EXPORT __declspec(dllexport)
#else
#define ZELVANE_LIVE_EXPORT __attribute__((visibility("default")))
#endif

// Signature of the library's entry "zelvane_live_initialize".
extern "C" typedef LiveLibraryRoot* (*ZelvaneLiveInitializeFn)();
