// The simulated host's record of the plug-in's calls: a count per host
// function, and the full order only when a test switches it on (a long run
// would otherwise keep every call).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sim {

class CallRecord {
public:
    void add(const char* function);

    // Calls of one function, and of the functions whose name starts with `prefix`.
    int count(const std::string& function) const;
    int countStartingWith(const std::string& prefix) const;
    // Calls of every function.
    long long total() const;

    // While on, every later call is also kept in order (off at the start).
    void keepOrder(bool on) { keepOrder_ = on; }
    // The calls kept in order; empty unless keepOrder was switched on.
    const std::vector<std::string>& order() const { return order_; }

    // Forgets the counts and the order; keeping the order stays as it was.
    void clear();

private:
    std::map<std::string, int, std::less<>> counts_;
    bool keepOrder_ = false;
    std::vector<std::string> order_;
};

}  // namespace sim
