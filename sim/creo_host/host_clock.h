// The time the simulated host spends inside its own functions, summed over
// the process (benchmarks report it beside the plug-in's own share). The
// clock runs while a host function runs and stops while a plug-in callback
// runs inside one, so a visit counts its own work and not its callbacks'.
//
// Starting and stopping are inline and read the tick once each: the host
// counts every one of its calls, hundreds of thousands in a large export,
// and whatever the clock costs around its reading falls on the plug-in's
// side of the call.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <x86intrin.h>
#define SIM_HOST_CLOCK_TSC 1
#else
#include <chrono>
#endif

namespace sim {

struct HostClockState {
    bool running = false;
    std::uint64_t since = 0;   // tick the clock last started at
    std::uint64_t summed = 0;  // ticks summed
};

class HostClock {
public:
    // Forgets the time summed so far.
    static void reset();
    // The time summed since the last reset, in seconds.
    static double seconds();

    // Runs the clock for the life of the object (a host function's body).
    class Inside {
    public:
        Inside() : started_(!state_.running)
        {
            if (started_) {
                state_.running = true;
                state_.since = tick();
            }
        }
        ~Inside()
        {
            if (started_) {
                state_.summed += tick() - state_.since;
                state_.running = false;
            }
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        bool started_;
    };

    // Stops the clock for the life of the object (a plug-in callback).
    class Outside {
    public:
        Outside() : stopped_(state_.running)
        {
            if (stopped_) {
                state_.summed += tick() - state_.since;
                state_.running = false;
            }
        }
        ~Outside()
        {
            if (stopped_) {
                state_.running = true;
                state_.since = tick();
            }
        }
        Outside(const Outside&) = delete;
        Outside& operator=(const Outside&) = delete;

    private:
        bool stopped_;
    };

    // A tick: the time-stamp counter where there is one (converted to
    // seconds against the steady clock over the span since the reset),
    // else the steady clock's own count.
    static std::uint64_t tick()
    {
#ifdef SIM_HOST_CLOCK_TSC
        return __rdtsc();
#else
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }

private:
    static inline HostClockState state_;
};

}  // namespace sim
