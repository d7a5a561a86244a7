#include "host_clock.h"

#include <chrono>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <x86intrin.h>
#define SIM_HOST_CLOCK_TSC 1
#endif

namespace sim {

namespace {

// A cheap tick: the host counts every one of its calls, hundreds of
// thousands in a large export, so the clock itself must cost little. The
// time-stamp counter is converted to seconds against the steady clock over
// the whole span since the reset.
std::uint64_t now()
{
#ifdef SIM_HOST_CLOCK_TSC
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

struct ClockState {
    bool running = false;
    std::uint64_t since = 0;   // tick the clock last started at
    std::uint64_t summed = 0;  // ticks summed
    std::uint64_t resetTick = now();
    std::chrono::steady_clock::time_point resetTime = std::chrono::steady_clock::now();
};

ClockState& clock()
{
    static ClockState state;
    return state;
}

}  // namespace

void HostClock::reset()
{
    ClockState& c = clock();
    c.summed = 0;
    c.since = now();
    c.resetTick = c.since;
    c.resetTime = std::chrono::steady_clock::now();
}

double HostClock::seconds()
{
    ClockState& c = clock();
    std::uint64_t ticks = c.summed;
    if (c.running)
        ticks += now() - c.since;
#ifdef SIM_HOST_CLOCK_TSC
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - c.resetTime).count();
    const std::uint64_t elapsedTicks = now() - c.resetTick;
    return elapsedTicks == 0 ? 0.0 : static_cast<double>(ticks) * elapsed / static_cast<double>(elapsedTicks);
#else
    return std::chrono::duration<double>(
               std::chrono::steady_clock::duration(static_cast<std::chrono::steady_clock::rep>(ticks)))
        .count();
#endif
}

HostClock::Inside::Inside() : started_(!clock().running)
{
    if (started_) {
        clock().running = true;
        clock().since = now();
    }
}

HostClock::Inside::~Inside()
{
    if (started_) {
        clock().summed += now() - clock().since;
        clock().running = false;
    }
}

HostClock::Outside::Outside() : stopped_(clock().running)
{
    if (stopped_) {
        clock().summed += now() - clock().since;
        clock().running = false;
    }
}

HostClock::Outside::~Outside()
{
    if (stopped_) {
        clock().running = true;
        clock().since = now();
    }
}

}  // namespace sim
