// The stand-in's query interface: lists the running stand-in instances from
// their announcements and reports what one of them shows.
#pragma once

#include "live_library_api.h"

#include <cstdint>
#include <string>

namespace zelvane_sim {

class InstanceQuery : public LiveQueryApi {
public:
    InstanceQuery() = default;
    virtual ~InstanceQuery() = default;

    // <instances><instance><version_major/><process_id/><livelink_port/></instance>...</instances>
    const char* listInstances() override;
    bool openInstance(int64_t processId) override;
    bool reservedQueryOp2() override { return false; }
    bool closeInstance() override;
    bool reservedQueryOp4() override { return false; }
    bool reservedQueryOp5() override { return false; }
    // <status><scene><root>, with one <node name=".." modelset="active"> per
    // model set shown, </root></scene></status>; null when no instance is
    // open or it has gone.
    const char* instanceStatus() override;

private:
    int64_t openedProcess = 0;
    std::string text;  // the last answer; valid until the next call
};

}  // namespace zelvane_sim
