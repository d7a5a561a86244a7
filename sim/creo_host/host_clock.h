// The time the simulated host spends inside its own functions, summed over
// the process (benchmarks report it beside the plug-in's own share). The
// clock runs while a host function runs and stops while a plug-in callback
// runs inside one, so a visit counts its own work and not its callbacks'.
#pragma once

#include <cstdint>

namespace sim {

class HostClock {
public:
    // Forgets the time summed so far.
    static void reset();
    // The time summed since the last reset, in seconds.
    static double seconds();

    // Runs the clock for the life of the object (a host function's body).
    class Inside {
    public:
        Inside();
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        bool started_;
    };

    // Stops the clock for the life of the object (a plug-in callback).
    class Outside {
    public:
        Outside();
        ~Outside();
        Outside(const Outside&) = delete;
        Outside& operator=(const Outside&) = delete;

    private:
        bool stopped_;
    };
};

}  // namespace sim
