// The simulated host's user script: a statement that is not understood is
// refused with a message, and a refused script adds nothing.
#include "fuzz_input.h"

#include "user_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sim::UserScript script;
    std::string error;
    if (!script.parse(fuzz::text(data, size), error)) {
        if (error.empty()) {
            fuzz::fail("a refused script without a reason");
        }
        if (!script.unused().empty()) {
            fuzz::fail("a refused script added steps");
        }
    }
    return 0;
}
