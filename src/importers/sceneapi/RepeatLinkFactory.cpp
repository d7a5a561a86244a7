/*
 * Connects a scene to a running renderer over its live link, choosing the instance from the XML
 * that the live query interface reports. openScene goes through connectToRenderer, which lists
 * instances with queryInstances and ranks them with selectInstance. When none qualifies, it starts
 * the renderer and polls. It then connects through connectToInstance, on the announced port or
 * else on the installation's registry port range. liveScene, errorText and broken are the state
 * that openScene, closeScene and abortScene share; each connection is ended by closeScene or
 * abortScene, and an open while connected returns the same interface without reconnecting.
 */
#include "RepeatLinkFactory.h"

#include "install_lookup.h"
#include "live_library_loader.h"
#include "platform/clock.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace tnx {

namespace {

// With these defaults the renderer is polled 19 times after a start, each poll followed by a 1000
// ms wait, so the wait lasts about 19 seconds at most.
constexpr int kDefaultTries = 20;
constexpr int kDefaultWaitMs = 1000;

// A negative wait becomes 0, so the conversion to unsigned never turns it into a huge wait.
void platformSleep(int ms) { platform::sleepMs(ms > 0 ? static_cast<uint32_t>(ms) : 0u); }

// A number as strtol reads it in base 10, held to 32 bits as on the
// platforms whose long is 32 bits.
int32_t parseNumber(const char* text)
{
    if (text == nullptr)
        return 0;
    // Base 10 with no end pointer: leading blanks and a sign are accepted, the digits stop at the
    // first other character, and text without digits gives 0; where long is 64 bits, "5000000000"
    // is clamped to INT32_MAX below.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The text of the first child node of the first element named tag at or
// below element; 0 when the element or its text is missing, which puts a
// malformed instance out of every accepted range.
int32_t numberOf(const tinyxml2::XMLElement* element, const char* tag)
{
    const tinyxml2::XMLElement* found = findDescendantElement(element, tag);
    if (found == nullptr || found->FirstChild() == nullptr)
        return 0;
    return parseNumber(found->FirstChild()->Value());
}

// The root's first child element exists and none of its child elements has
// a child element of its own.
bool showsEmptyScene(const tinyxml2::XMLElement* root)
{
    const tinyxml2::XMLElement* scene = root->FirstChildElement();
    if (scene == nullptr)
        return false;
    for (const tinyxml2::XMLElement* child = scene->FirstChildElement(); child; child = child->NextSiblingElement())
        if (child->FirstChildElement() != nullptr)
            return false;
    return true;
}

// Stays empty (version_major 0) until an instance with a higher version is stored, so an instance
// whose major version is 0 or below can never be chosen.
struct Candidate {
    bool exists() const { return instance.version_major > 0; }
    LiveInstance instance;
};

}  // namespace

const tinyxml2::XMLElement* findModelSet(const tinyxml2::XMLElement* element, const std::string& name, int depth)
{
    // Depth counts levels including this element: a depth of 4 looks at the element and the three
    // levels below it.
    if (element == nullptr || depth <= 0)
        return nullptr;
    const char* modelSet = element->Attribute("modelset");
    // The modelset check comes before the name check, so an element marked other than "active" is
    // skipped even when its name matches, and its whole subtree with it.
    if (modelSet != nullptr && std::strcmp(modelSet, "active") != 0)
        return nullptr;
    const char* elementName = element->Attribute("name");
    if (elementName != nullptr && name == elementName)
        return element;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const tinyxml2::XMLElement* found = findModelSet(child, name, depth - 1))
            return found;
    return nullptr;
}

const tinyxml2::XMLElement* findDescendantElement(const tinyxml2::XMLElement* element, const char* tag)
{
    if (element == nullptr || tag == nullptr)
        return nullptr;
    // Tags are compared exactly and case-sensitively, and the search has no depth limit.
    if (std::strcmp(element->Name(), tag) == 0)
        return element;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const tinyxml2::XMLElement* found = findDescendantElement(child, tag))
            return found;
    return nullptr;
}

RepeatLinkFactory::RepeatLinkFactory() : RepeatLinkFactory(kDefaultTries, kDefaultWaitMs, platformSleep) {}

// A null sleep function falls back to the platform wait, so sleep can always be called; versions 7
// to 20 are accepted until setVersionRange changes them.
RepeatLinkFactory::RepeatLinkFactory(int tries_, int waitMs_, SleepFunction sleep_)
    : tries(tries_), waitMs(waitMs_), liveScene(nullptr), minVersion(7), maxVersion(20), preferAnyInstance(false),
      modelSetFound(false), sceneId(1), broken(false), sleep(sleep_ ? sleep_ : platformSleep)
{}

RepeatLinkFactory::~RepeatLinkFactory() { closeScene(); }

void RepeatLinkFactory::setModelSetName(const std::string& name) { modelSetName = name; }

void RepeatLinkFactory::setPreferAnyInstance(bool preferAny) { preferAnyInstance = preferAny; }

void RepeatLinkFactory::setVersionRange(int minVersion_, int maxVersion_)
{
    minVersion = minVersion_;
    maxVersion = maxVersion_;
}

bool RepeatLinkFactory::foundModelSet() const { return modelSetFound; }

const std::string& RepeatLinkFactory::errorMessage() const { return errorText; }

bool RepeatLinkFactory::linkBroken() const { return broken; }

tnxScene_api* RepeatLinkFactory::openScene()
{
    // Cleared first, so a success leaves errorMessage empty even after an earlier failure.
    errorText.clear();
    // An open connection is handed back as is; no instance is chosen anew.
    if (liveScene != nullptr)
        return liveScene;
    if (!connectToRenderer())
        errorText = "Failed to connect. " + errorText;
    else
        broken = false;
    return liveScene;
}

void RepeatLinkFactory::writePreamble(tnxSceneapi_oo&) {}

void RepeatLinkFactory::closeScene()
{
    if (liveScene == nullptr)
        return;
    // The live library learns only at the end whether the scene arrived whole
    // (a send that failed on the way, or an instance that did not take it).
    broken = !liveScene->disconnectLive();
    // broken is overwritten on every close, so it only ever describes the last connected scene;
    // liveScene is nulled afterwards so a second close returns at once.
    if (broken)
        errorText = "The connection to Zelvane broke off: the scene did not arrive whole.";
    unloadLiveLibrary();
    liveScene = nullptr;
}

void RepeatLinkFactory::abortScene()
{
    if (liveScene == nullptr)
        return;
    broken = true;
    errorText = "The scene was abandoned: the connection to Zelvane was dropped.";
    unloadLiveLibrary();
    liveScene = nullptr;
}

bool RepeatLinkFactory::connectToRenderer()
{
    // The scene interface is obtained and given its id before any instance is chosen or connected.
    liveScene = getLiveSceneApi(minVersion, maxVersion);
    if (liveScene == nullptr) {
        errorText = "Could not get a scene api. Please check your Zelvane installation.\n";
        return false;
    }
    liveScene->setId(static_cast<unsigned>(sceneId));
    LiveQueryApi* query = tnx_get_query_api(minVersion, maxVersion);
    if (query == nullptr) {
        errorText = "Could not get a query api. Please check your Zelvane installation.\n";
        liveScene = nullptr;
        return false;
    }
    LiveInstance chosen = selectInstance(query, queryInstances(query));
    // An empty selection (version_major 0) means that no listed instance qualified.
    if (chosen.version_major <= 0) {
        if (!launchRenderer(minVersion, maxVersion)) {
            errorText = "Unabled to launch Zelvane. Please check your Zelvane installation.";
            liveScene = nullptr;
            return false;
        }
        // The first poll follows the start at once; every poll is followed
        // by a wait, also the one that finds the new instance.
        for (int polls = tries - 1; polls > 0 && chosen.version_major <= 0; --polls) {
            chosen = selectInstance(query, queryInstances(query));
            sleep(waitMs);
        }
    }
    // When the polls found nothing, chosen is still empty and the connection falls back to the
    // registry port range rather than failing here.
    if (!connectToInstance(chosen)) {
        errorText =
            "Could not connect on any known port. Please check your Zelvane installation and Live Link settings.";
        liveScene = nullptr;
        return false;
    }
    return true;
}

bool RepeatLinkFactory::connectToInstance(const LiveInstance& chosen)
{
    // An announced port is used alone, with no fallback to the registry range if this connect
    // fails.
    if (chosen.livelink_port > 0)
        return liveScene->connectLive("localhost", chosen.livelink_port, 4);
    int first = -1;
    int last = -1;
    // The registry lookup here uses versions 5 to 20, whatever setVersionRange set. Status -1 (no
    // last port) passes the status check but leaves last at -1: first 9000 then fails first >
    // last, and first -5 fails usablePortRange.
    int status = readPortRange(5, 20, first, last);
    int from = 0;
    int to = 0;
    // Only real ports (1 to 65535) are tried, so the loop cannot overflow.
    if (status < -1 || first > last || !usablePortRange(first, last, from, to))
        return false;
    // Ports are tried in ascending order and the first that connects is kept; a range of 9000 to
    // 9010 makes up to eleven attempts.
    for (int port = from; port <= to; ++port)
        if (liveScene->connectLive("127.0.0.1", port, 1))
            return true;
    return false;
}

std::vector<LiveInstance> RepeatLinkFactory::queryInstances(LiveQueryApi* query) const
{
    std::vector<LiveInstance> instances;
    const char* text = query->listInstances();
    // A null list counts as no running instance, which leads to a start of the renderer.
    if (text == nullptr)
        return instances;
    tinyxml2::XMLDocument doc;
    doc.Parse(text);
    // Malformed XML also yields an empty list.
    const tinyxml2::XMLElement* root = doc.Error() ? nullptr : doc.RootElement();
    if (root == nullptr)
        return instances;
    // Each child element of the root is one instance; its fields may lie at any depth beneath it,
    // as numberOf searches descendants.
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        LiveInstance instance;
        instance.version_major = numberOf(element, "version_major");
        // An instance outside minVersion..maxVersion is dropped before its other fields are read.
        if (instance.version_major < minVersion || instance.version_major > maxVersion)
            continue;
        instance.process_id = numberOf(element, "process_id");
        instance.livelink_port = numberOf(element, "livelink_port");
        instances.push_back(instance);
    }
    return instances;
}

LiveInstance RepeatLinkFactory::selectInstance(LiveQueryApi* query, const std::vector<LiveInstance>& instances)
{
    Candidate named, any, empty;
    for (const LiveInstance& instance : instances) {
        // An instance that cannot be opened is skipped; closeInstance is reached only after a
        // successful open.
        if (!query->openInstance(instance.process_id))
            continue;
        // Without status text the instance counts for none of the three rankings, not even the any
        // ranking.
        if (const char* status = query->instanceStatus()) {
            tinyxml2::XMLDocument doc;
            doc.Parse(status);
            const tinyxml2::XMLElement* root = doc.Error() ? nullptr : doc.RootElement();
            bool isEmpty = root != nullptr && showsEmptyScene(root);
            // Major versions below 7 are searched one level shallower for the model set.
            int depth = instance.version_major < 7 ? 3 : 4;
            bool isNamed =
                root != nullptr && !modelSetName.empty() && findModelSet(root, modelSetName, depth) != nullptr;
            // Each ranking keeps the highest major version, and on a tie the instance listed first
            // stays, as the comparison is strict; one instance may fill several rankings.
            if (isEmpty && instance.version_major > empty.instance.version_major)
                empty.instance = instance;
            if (preferAnyInstance && instance.version_major > any.instance.version_major)
                any.instance = instance;
            if (isNamed && instance.version_major > named.instance.version_major)
                named.instance = instance;
        }
        query->closeInstance();
    }
    // Set on every selection, so after the polling loop it reflects the last poll.
    modelSetFound = named.exists();
    // Rankings are tried in order: model set, then any instance when allowed, then empty scene; an
    // instance showing the model set wins over a newer one that does not.
    if (named.exists())
        return named.instance;
    if (any.exists())
        return any.instance;
    if (empty.exists())
        return empty.instance;
    return LiveInstance();
}

}  // namespace tnx
