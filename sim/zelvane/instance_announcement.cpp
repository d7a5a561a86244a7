#include "instance_announcement.h"

#include "whole_file.h"

#include <tinyxml2.h>

#include "platform/files.h"
#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zelvane_sim {

// For process 4711 this joins runDir with "instance-4711.xml"; runningInstances rebuilds this path
// to reject files whose name disagrees with their content.
std::string announcementPath(const std::string& runDir, int64_t processId)
{
    return platform::joinPath(runDir, "instance-" + std::to_string(processId) + ".xml");
}

bool writeAnnouncement(const std::string& runDir, const InstanceInfo& info)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("instance");
    doc.InsertEndChild(root);
    root->InsertNewChildElement("version_major")->SetText(info.versionMajor);
    root->InsertNewChildElement("process_id")->SetText(static_cast<int64_t>(info.processId));
    root->InsertNewChildElement("livelink_port")->SetText(info.livelinkPort);
    tinyxml2::XMLElement* sets = root->InsertNewChildElement("modelsets");
    for (const std::string& name : info.modelSets)
        sets->InsertNewChildElement("modelset")->SetAttribute("name", name.c_str());

    // The callback's result tells writeFileWhole whether tinyxml2 saved the whole document.
    return writeFileWhole(announcementPath(runDir, info.processId),
                          [&doc](FILE* file) { return doc.SaveFile(file) == tinyxml2::XML_SUCCESS; });
}

// Fails on a missing element, on text that is not an int64, or on a value outside [low, high];
// value may already be overwritten on failure, so callers discard it then.
static bool readNumber(const tinyxml2::XMLElement* parent, const char* name, int64_t low, int64_t high, int64_t& value)
{
    const tinyxml2::XMLElement* element = parent->FirstChildElement(name);
    if (element == nullptr || element->QueryInt64Text(&value) != tinyxml2::XML_SUCCESS)
        return false;
    return value >= low && value <= high;
}

bool readAnnouncement(const std::string& path, InstanceInfo& info)
{
    tinyxml2::XMLDocument doc;
    FILE* file = platform::openFile(path, "rb");
    if (file == nullptr)
        return false;
    // The file is closed before the parse result is checked, so it is released on both paths.
    const tinyxml2::XMLError loaded = doc.LoadFile(file);
    std::fclose(file);
    if (loaded != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::strcmp(root->Name(), "instance") != 0)
        return false;
    int64_t version = 0, pid = 0, port = 0;
    // Process ids are limited to 1..INT32_MAX, the range processRunning accepts, and ports to
    // 0..65535, where 0 announces no port.
    if (!readNumber(root, "version_major", 1, 1000, version) || !readNumber(root, "process_id", 1, INT32_MAX, pid) ||
        !readNumber(root, "livelink_port", 0, 65535, port))
        return false;
    // Earlier returns leave the caller's info untouched; the reset here also clears old modelSets
    // before appending.
    info = InstanceInfo();
    info.versionMajor = static_cast<int>(version);
    info.processId = pid;
    info.livelinkPort = static_cast<int>(port);
    if (const tinyxml2::XMLElement* sets = root->FirstChildElement("modelsets")) {
        for (const tinyxml2::XMLElement* set = sets->FirstChildElement("modelset"); set;
             set = set->NextSiblingElement("modelset")) {
            // A modelset without a name attribute is skipped rather than failing the whole read.
            const char* name = set->Attribute("name");
            if (name != nullptr)
                info.modelSets.push_back(name);
        }
    }
    return true;
}

bool processRunning(int64_t processId)
{
    return processId > 0 && processId <= INT32_MAX && platform::processRunning(processId);
}

std::vector<InstanceInfo> runningInstances(const std::string& runDir)
{
    std::vector<InstanceInfo> instances;
    // An empty runDir yields no instances without touching the filesystem.
    if (runDir.empty())
        return instances;
    std::error_code error;
    // An error opening or advancing the iterator ends the loop quietly, and whatever was gathered
    // so far is still sorted and returned.
    for (std::filesystem::directory_iterator entry(std::filesystem::u8path(runDir), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        // 14 is the 9 characters of "instance-", the 4 of ".xml" and at least one between; the
        // size check must precede the suffix compare so size() - 4 cannot wrap.
        if (name.compare(0, 9, "instance-") != 0 || name.size() < 14 || name.compare(name.size() - 4, 4, ".xml") != 0)
            continue;
        const std::string path = platform::joinPath(runDir, name);
        InstanceInfo info;
        // The path rebuilt from the file's own process id must equal this path, so a copied or
        // renamed announcement is dropped.
        if (readAnnouncement(path, info) && announcementPath(runDir, info.processId) == path &&
            processRunning(info.processId))
            instances.push_back(info);
    }
    std::sort(instances.begin(), instances.end(),
              [](const InstanceInfo& a, const InstanceInfo& b) { return a.processId < b.processId; });
    return instances;
}

bool findRunningInstance(const std::string& runDir, int64_t processId, InstanceInfo& info)
{
    if (runDir.empty() || processId <= 0)
        return false;
    InstanceInfo found;
    // The id check rejects a file at this path whose content names another process.
    if (!readAnnouncement(announcementPath(runDir, processId), found) || found.processId != processId ||
        !processRunning(processId))
        return false;
    // info is written only on success.
    info = found;
    return true;
}

}  // namespace zelvane_sim
