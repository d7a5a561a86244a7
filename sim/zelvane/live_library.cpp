// Entry of the stand-in's live library.
#include "instance_query.h"
#include "live_library_api.h"
#include "live_scene.h"

#include <new>

namespace zelvane_sim {

// The root owns one live scene and one instance query for its whole life; each accessor returns a
// member's address, valid until the root is deleted.
class StandinLibraryRoot : public LiveLibraryRoot {
public:
    tnxScene_api* sceneApi() override { return &scene; }
    LiveQueryApi* queryApi() override { return &query; }

private:
    LiveScene scene;
    InstanceQuery query;
};

}  // namespace zelvane_sim

extern "C" ZELVANE_LIVE_EXPORT LiveLibraryRoot* zelvane_live_initialize()
{
    // Catching everything keeps an allocation or constructor exception from crossing the C entry
    // point; the host sees nullptr instead.
    try {
        return new zelvane_sim::StandinLibraryRoot;
    } catch (...) {
        return nullptr;
    }
}
