// The heap in use by this program's C++ allocations, and its peak since a
// mark: heap_meter.cpp replaces the global operator new and delete of the
// program it is linked into (every allocation of the plug-in, the scene
// writer and the simulated host goes through them).
#pragma once

#include <cstddef>

namespace heapmeter {

// Bytes allocated and not yet freed.
std::size_t inUse();
// Sets the peak to what is in use now.
void markPeak();
// The most bytes in use at once since the last markPeak.
std::size_t peak();

}  // namespace heapmeter
