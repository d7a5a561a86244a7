// The registry file of the POSIX form read by the installation lookup: any
// file content gives an installation or none, never a crash or a read past a
// value. Nothing is started.
#include "fuzz_input.h"

#include "install_lookup.h"
#include "platform/registry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::ScratchFile registry("zv-fuzz-registry");
    registry.write(data, size);
    setenv(platform::kRegistryFileVariable, registry.path().c_str(), 1);

    platform::RegistryKey key;
    int version = -1;
    tnx::findInstallKey(5, 20, key, version);
    tnx::readBinFolder(7, 20, version);
    tnx::readBinName(7, 20);
    tnx::readResourceFolder(5, 20);
    int first = -1;
    int last = -1;
    tnx::readPortRange(5, 20, first, last);
    int low = 0;
    int high = 0;
    if (tnx::usablePortRange(first, last, low, high) && (low < 1 || high > 65535 || low > high)) {
        fuzz::fail("an unusable port range passed for usable");
    }
    return 0;
}
