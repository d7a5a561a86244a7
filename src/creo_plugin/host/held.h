// A host record the plug-in owns: given back with its release function
// however the scope that holds it ends, exactly once.
//
//   Held<ProEdgedata*, ProEdgedataMemoryFree> edge(record);
//   Held<ProSimprepdata*, freeByAddress<ProSimprepdata*, ProSimprepdataFree>> data;
//   if (ProSimprepdataGet(&simprep, data.out()) == PRO_TK_NO_ERROR && data) { ... }
#pragma once

#include <utility>

// Gives a record back through Release, dropping its status and anything it
// raises: the release runs in destructors and inside host callbacks, where
// nothing is left to do about a host that refuses. Every owner of host
// records releases through this, Held and the owners written by hand alike.
template <auto Release, typename T>
void releaseGuarded(T value) noexcept
{
    try {
        (void)Release(value);
    } catch (...) {
    }
}

// Release is called with the held value when the owner lets it go
// (releaseGuarded); a null value holds nothing.
template <typename T, auto Release>
class Held {
public:
    Held() = default;
    // Takes over the record.
    explicit Held(T value) noexcept : value_(value) {}
    ~Held() { reset(); }
    Held(Held&& other) noexcept : value_(other.release()) {}
    Held& operator=(Held&& other) noexcept
    {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    // Gives the held record back and takes over this one.
    Held& operator=(T value) noexcept
    {
        reset(value);
        return *this;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T get() const { return value_; }
    explicit operator bool() const { return value_ != T(); }
    // The host call's output parameter; whatever was held is given back first.
    T* out() noexcept
    {
        reset();
        return &value_;
    }
    // Hands the record over without releasing it.
    T release() noexcept { return std::exchange(value_, T()); }
    // Gives the held record back and takes over `value` (none by default).
    void reset(T value = T()) noexcept
    {
        if (value == value_) {
            return;
        }
        const T old = std::exchange(value_, value);
        if (old != T()) {
            releaseGuarded<Release>(old);
        }
    }

private:
    T value_ = T();
};

// A release function that takes the record's address, as Held's Release.
template <typename T, auto Free>
void freeByAddress(T value)
{
    (void)Free(&value);
}
