/*
 * Counts each host function call by name in a name-ordered map and, only while keeping order is
 * on, also appends the name to a list; clear empties both.
 */
#include "call_record.h"

namespace sim {

void CallRecord::add(const char* function)
{
    const auto found = counts_.find(function);
    if (found != counts_.end()) {
        ++found->second;
    } else {
        counts_.emplace(function, 1);
    }
    if (keepOrder_)
        order_.emplace_back(function);
}

int CallRecord::count(const std::string& function) const
{
    const auto found = counts_.find(function);
    return found == counts_.end() ? 0 : found->second;
}

int CallRecord::countStartingWith(const std::string& prefix) const
{
    int total = 0;
    // The map is sorted by name, so every name with the prefix sits in one run that starts at
    // lower_bound(prefix); the loop sums that run and stops at the first name without the prefix.
    for (auto at = counts_.lower_bound(prefix); at != counts_.end() && at->first.compare(0, prefix.size(), prefix) == 0;
         ++at) {
        total += at->second;
    }
    return total;
}

long long CallRecord::total() const
{
    long long sum = 0;
    for (const auto& entry : counts_)
        sum += entry.second;
    return sum;
}

void CallRecord::clear()
{
    counts_.clear();
    order_.clear();
}

}  // namespace sim
