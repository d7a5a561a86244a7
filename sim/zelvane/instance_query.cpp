/*
 * Answers the live query interface from the announcement files. listInstances turns
 * runningInstances into an <instances> document. openInstance remembers a process id only while
 * its announcement is present and its process runs. instanceStatus rereads that announcement on
 * each call to report its model sets. Answers are kept in the member text, so each returned
 * pointer lasts only until the next answering call.
 */
#include "instance_query.h"

#include "instance_announcement.h"
#include "standin_config.h"

#include <tinyxml2.h>

namespace zelvane_sim {

// Prints the whole document into a string that outlives the printer.
static std::string printed(const tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return std::string(printer.CStr());
}

const char* InstanceQuery::listInstances()
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("instances");
    doc.InsertEndChild(root);
    // Model sets are left out of this list; only instanceStatus reports them.
    for (const InstanceInfo& info : runningInstances(runDirectory(false))) {
        tinyxml2::XMLElement* instance = root->InsertNewChildElement("instance");
        instance->InsertNewChildElement("version_major")->SetText(info.versionMajor);
        instance->InsertNewChildElement("process_id")->SetText(static_cast<int64_t>(info.processId));
        instance->InsertNewChildElement("livelink_port")->SetText(info.livelinkPort);
    }
    text = printed(doc);
    return text.c_str();
}

bool InstanceQuery::openInstance(int64_t processId)
{
    InstanceInfo info;
    // A failed open also clears any earlier opened process, so a previous id is not kept.
    openedProcess = findRunningInstance(runDirectory(false), processId, info) ? processId : 0;
    return openedProcess != 0;
}

bool InstanceQuery::closeInstance()
{
    // Reports whether an instance was open, so a second close returns false.
    bool wasOpen = openedProcess != 0;
    openedProcess = 0;
    return wasOpen;
}

const char* InstanceQuery::instanceStatus()
{
    InstanceInfo info;
    // The announcement is reread on each call, so an instance that exited after openInstance
    // yields null while openedProcess stays set.
    if (openedProcess == 0 || !findRunningInstance(runDirectory(false), openedProcess, info))
        return nullptr;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* status = doc.NewElement("status");
    doc.InsertEndChild(status);
    tinyxml2::XMLElement* root = status->InsertNewChildElement("scene")->InsertNewChildElement("root");
    for (const std::string& name : info.modelSets) {
        tinyxml2::XMLElement* node = root->InsertNewChildElement("node");
        node->SetAttribute("name", name.c_str());
        node->SetAttribute("modelset", "active");
    }
    text = printed(doc);
    return text.c_str();
}

}  // namespace zelvane_sim
