#include "host/verstamp_handle.h"

#include "host/pro_toolkit.h"

VerstampHandle& VerstampHandle::operator=(VerstampHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        stamp_ = other.release();
    }
    return *this;
}

VerstampHandle& VerstampHandle::operator=(ProVerstamp stamp) noexcept
{
    if (stamp != stamp_) {
        reset();
        stamp_ = stamp;
    }
    return *this;
}

ProVerstamp VerstampHandle::release() noexcept
{
    ProVerstamp stamp = stamp_;
    stamp_ = nullptr;
    return stamp;
}

void VerstampHandle::reset() noexcept
{
    ProVerstamp stamp = release();
    if (!stamp) {
        return;
    }
    // Called from destructors and inside host callbacks: a host that raises
    // here loses the stamp, never the caller's state.
    try {
        ProVerstampFree(stamp);
    } catch (...) {
    }
}
