// The live-link scene source: its scene interface is Zelvane's own live
// implementation. The first openScene picks a running Zelvane (one that shows
// the model set, else - when allowed - any, else one with an empty scene),
// starts Zelvane and waits for it when none qualifies, and connects to it.
#pragma once

#include "LightFactory.h"
#include "live_library_api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace tnx {

// One running Zelvane from the instance list; all 0 when none is chosen.
struct LiveInstance {
    int32_t version_major = 0;
    int64_t process_id = 0;
    int32_t livelink_port = 0;  // 0 or below: announces no port
};

// The element, or the first below it within depth levels (depth 1: the element
// alone), whose "name" attribute equals name. An element with a "modelset"
// attribute other than "active" is not taken and not searched. Null when none.
const tinyxml2::XMLElement* findModelSet(const tinyxml2::XMLElement* element, const std::string& name, int depth);

// The element itself when its tag is tag, else the first such element below
// it, depth first in document order; null when none.
const tinyxml2::XMLElement* findDescendantElement(const tinyxml2::XMLElement* element, const char* tag);

class RepeatLinkFactory : public LightFactory {
public:
    RepeatLinkFactory();
    // Disconnects a connected scene and unloads the live library.
    ~RepeatLinkFactory() override;
    RepeatLinkFactory(const RepeatLinkFactory&) = delete;
    RepeatLinkFactory& operator=(const RepeatLinkFactory&) = delete;

    void setModelSetName(const std::string& name);
    void setPreferAnyInstance(bool preferAny);
    void setVersionRange(int minVersion, int maxVersion);
    // Whether the instance chosen by the last selection shows the model set.
    bool foundModelSet() const;
    // Why the last openScene failed ("Failed to connect. " and the reason),
    // or why the last scene closed did not arrive; empty after a success.
    const std::string& errorMessage() const;
    // True when the last connected scene did not reach Zelvane whole: its
    // live interface said so when it was disconnected (a send that failed
    // included). False again once a new connection is made.
    bool linkBroken() const;

    // The live interface, connected; null (see errorMessage) when no
    // connection could be made.
    tnxScene_api* openScene() override;
    // Writes nothing: the live link has no preamble.
    void writePreamble(tnxSceneapi_oo& client) override;
    // Disconnects and unloads the live library when connected, keeping what
    // the disconnection said (linkBroken).
    void closeScene() override;
    // For a scene that must not arrive: when connected, unloads the live
    // library without disconnectLive, so the connection drops without the
    // scene's end and Zelvane discards what came; linkBroken is then true.
    void abortScene();

protected:
    typedef void (*SleepFunction)(int ms);

    // For tests: the number of tries (tries - 1 polls after starting Zelvane),
    // the wait after each poll and the function that waits.
    RepeatLinkFactory(int tries, int waitMs, SleepFunction sleep);

    bool connectToRenderer();
    std::vector<LiveInstance> queryInstances(LiveQueryApi* query) const;
    LiveInstance selectInstance(LiveQueryApi* query, const std::vector<LiveInstance>& instances);
    bool connectToInstance(const LiveInstance& chosen);

private:
    int tries;
    int waitMs;
    tnxScene_api* liveScene;
    int minVersion;
    int maxVersion;
    std::string modelSetName;
    bool preferAnyInstance;
    bool modelSetFound;
    std::string errorText;
    int sceneId;
    bool broken;
    SleepFunction sleep;
};

}  // namespace tnx
