/*
 * Converts the ticks that HostClock sums into seconds, and restarts the sum. With a time-stamp
 * counter, the ticks are scaled by the steady-clock seconds per tick measured since the last
 * reset, or since first use. Otherwise the ticks already are steady-clock counts.
 */
#include "host_clock.h"

#include <chrono>

namespace sim {

namespace {

// Where the ticks are counted from, to convert them to seconds.
struct ResetPoint {
    std::uint64_t tick = HostClock::tick();
    std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
};

ResetPoint& resetPoint()
{
    static ResetPoint point;
    return point;
}

}  // namespace

void HostClock::reset()
{
    state_.summed = 0;
    state_.since = tick();
    resetPoint().tick = state_.since;
    resetPoint().time = std::chrono::steady_clock::now();
}

double HostClock::seconds()
{
    std::uint64_t ticks = state_.summed;
    if (state_.running)
        ticks += tick() - state_.since;
#ifdef SIM_HOST_CLOCK_TSC
    const ResetPoint& point = resetPoint();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - point.time).count();
    const std::uint64_t elapsedTicks = tick() - point.tick;
    // A reading taken right at the reset, with no ticks elapsed yet, gives 0 rather than dividing
    // by zero.
    return elapsedTicks == 0 ? 0.0 : static_cast<double>(ticks) * elapsed / static_cast<double>(elapsedTicks);
#else
    return std::chrono::duration<double>(
               std::chrono::steady_clock::duration(static_cast<std::chrono::steady_clock::rep>(ticks)))
        .count();
#endif
}

}  // namespace sim
