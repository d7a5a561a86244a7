// The message file as the simulated host reads it: a malformed file is
// refused with a message naming the line, never worse.
#include "fuzz_input.h"

#include "message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sim::MessageFile file;
    std::string error;
    if (!file.parse(fuzz::text(data, size), error) && error.empty()) {
        fuzz::fail("a refused message file without a reason");
    }
    return 0;
}
