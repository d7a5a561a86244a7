// The stand-in's announcements, which the live library reads from the run
// folder: a malformed file is not an instance, and one that reads gives
// values within their ranges.
#include "fuzz_input.h"

#include "instance_announcement.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::ScratchFile file("zv-fuzz-announcement");
    zelvane_sim::InstanceInfo info;
    if (zelvane_sim::readAnnouncement(file.write(data, size), info) &&
        (info.versionMajor < 1 || info.processId < 1 || info.processId > INT32_MAX || info.livelinkPort < 0 ||
         info.livelinkPort > 65535)) {
        fuzz::fail("an announcement with values out of range was read");
    }
    return 0;
}
