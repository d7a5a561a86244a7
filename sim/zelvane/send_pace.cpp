/*
 * Keeps the pieces accepted within the last window in a queue, with their running total. accepted
 * adds a piece and prunes; tooSlow prunes up to now and compares the total with the minimum.
 */
#include "send_pace.h"

namespace zelvane_sim {

SendPace::SendPace(std::size_t minBytes, std::chrono::milliseconds window, Clock::time_point start)
    : minBytes_(minBytes), window_(window), start_(start)
{}

void SendPace::accepted(std::size_t bytes, Clock::time_point now)
{
    if (bytes == 0)
        return;
    recent_.emplace_back(now, bytes);
    recentBytes_ += bytes;
    forgetBefore(now - window_);
}

bool SendPace::tooSlow(Clock::time_point now)
{
    if (now - start_ < window_)
        return false;
    forgetBefore(now - window_);
    return recentBytes_ < minBytes_;
}

void SendPace::forgetBefore(Clock::time_point from)
{
    // A piece stamped exactly at the cutoff still counts.
    while (!recent_.empty() && recent_.front().first < from) {
        recentBytes_ -= recent_.front().second;
        recent_.pop_front();
    }
}

}  // namespace zelvane_sim
