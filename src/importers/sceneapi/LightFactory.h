// A scene source: hands the scene client the interface it writes to, writes
// what precedes the client's first statement and closes the scene.
#pragma once

#include "tnxScene_api.h"

namespace tnx {

class tnxSceneapi_oo;

class LightFactory {
public:
    virtual ~LightFactory();
    // The interface to write to, or null when the source has no scene.
    virtual tnxScene_api* openScene() = 0;
    // Writes what comes before the client's banner.
    virtual void writePreamble(tnxSceneapi_oo& client) = 0;
    // Ends the scene and releases what the source holds.
    virtual void closeScene() = 0;
};

}  // namespace tnx
