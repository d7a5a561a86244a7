// How fast a peer takes what the live library sends: a peer that accepted
// fewer than a given number of bytes over the last window (a frozen instance
// whose kernel still takes a trickle) is given up, however often it takes a
// little.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <utility>

namespace zelvane_sim {

class SendPace {
public:
    typedef std::chrono::steady_clock Clock;

    // The link starts at `start`; nothing is judged before a whole window passed.
    SendPace(std::size_t minBytes, std::chrono::milliseconds window, Clock::time_point start);

    // The peer accepted `bytes` at `now`.
    void accepted(std::size_t bytes, Clock::time_point now);
    // True once the link is a window old and fewer than minBytes were
    // accepted within the window that ends at `now`.
    bool tooSlow(Clock::time_point now);

private:
    void forgetBefore(Clock::time_point from);

    std::size_t minBytes_;
    std::chrono::milliseconds window_;
    Clock::time_point start_;
    std::deque<std::pair<Clock::time_point, std::size_t>> recent_;  // accepted pieces, oldest first
    std::size_t recentBytes_ = 0;
};

}  // namespace zelvane_sim
