// The simulated host's model fixtures: a fixture that does not read raises
// std::runtime_error naming the problem, never anything worse; one that reads
// derives each model's interface topology.
#include "fuzz_input.h"

#include "interface_records.h"
#include "session.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sim::Session session;
    try {
        session.parseFixture(fuzz::text(data, size));
        (void)session.mode();
        for (const auto& model : session.models()) {
            (void)sim::modelTopology(*model);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
