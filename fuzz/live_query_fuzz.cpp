// The live query's texts: the instance list and an instance's status, as the
// live-link source reads them to choose a Zelvane. The input is the list,
// a zero byte, then the status; its first byte also picks Render's or
// Update's way of choosing.
#include "fuzz_input.h"

#include "RepeatLinkFactory.h"
#include "live_library_api.h"

#include <cstring>

namespace {

class TextQuery : public LiveQueryApi {
public:
    std::string list;
    std::string status;
    const char* listInstances() override { return list.c_str(); }
    bool openInstance(int64_t) override { return true; }
    bool reservedQueryOp2() override { return false; }
    bool closeInstance() override { return true; }
    bool reservedQueryOp4() override { return false; }
    bool reservedQueryOp5() override { return false; }
    const char* instanceStatus() override { return status.c_str(); }
};

class Factory : public tnx::RepeatLinkFactory {
public:
    Factory() : RepeatLinkFactory(1, 0, [](int) {}) {}
    using RepeatLinkFactory::queryInstances;
    using RepeatLinkFactory::selectInstance;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::text(data, size);
    const size_t split = input.find('\0');
    TextQuery query;
    query.list = input.substr(0, split);
    query.status = split == std::string::npos ? std::string() : input.substr(split + 1);
    const bool update = size > 0 && (data[0] & 1) != 0;

    Factory factory;
    factory.setModelSetName(update ? "Bracket" : "");
    factory.setPreferAnyInstance(update);
    factory.setVersionRange(8, 9);
    const std::vector<tnx::LiveInstance> instances = factory.queryInstances(&query);
    for (const tnx::LiveInstance& instance : instances) {
        if (instance.version_major < 8 || instance.version_major > 9) {
            fuzz::fail("an instance outside the accepted versions was listed");
        }
    }
    const tnx::LiveInstance chosen = factory.selectInstance(&query, instances);
    if (chosen.version_major != 0 && (chosen.version_major < 8 || chosen.version_major > 9)) {
        fuzz::fail("an instance outside the accepted versions was chosen");
    }
    if (factory.foundModelSet() && !update) {
        fuzz::fail("a model set was found without a name to look for");
    }
    return 0;
}
