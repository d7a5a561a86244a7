// A running stand-in announces itself with one XML file in the run folder,
// "instance-<pid>.xml", rewritten whenever what it shows changes and removed
// when it exits. The live library lists the running instances from these
// files; a file whose process is gone is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvane_sim {

struct InstanceInfo {
    int versionMajor = 0;
    int64_t processId = 0;
    int livelinkPort = 0;                // 0: announces no port
    std::vector<std::string> modelSets;  // top group names of the scenes shown
};

std::string announcementPath(const std::string& runDir, int64_t processId);

// Writes the file whole or not at all (writeFileWhole).
bool writeAnnouncement(const std::string& runDir, const InstanceInfo& info);

// Reads one announcement; false when it is missing or malformed.
bool readAnnouncement(const std::string& path, InstanceInfo& info);

// True while the process exists and is not a zombie.
bool processRunning(int64_t processId);

// Announcements of running processes, ordered by process id.
std::vector<InstanceInfo> runningInstances(const std::string& runDir);

// The announcement of processId when that process is running.
bool findRunningInstance(const std::string& runDir, int64_t processId, InstanceInfo& info);

}  // namespace zelvane_sim
