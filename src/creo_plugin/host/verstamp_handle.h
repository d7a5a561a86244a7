// A version stamp the host handed out (ProMdlVerstampGet), owned: it goes
// back through the toolkit (ProVerstampFree) when it is replaced, dropped or
// destroyed. A null handle holds nothing.
#pragma once

#include "host/pro_types.h"

class VerstampHandle {
public:
    VerstampHandle() = default;
    // Takes over the stamp.
    VerstampHandle(ProVerstamp stamp) : stamp_(stamp) {}
    ~VerstampHandle() { reset(); }
    VerstampHandle(VerstampHandle&& other) noexcept : stamp_(other.release()) {}
    VerstampHandle& operator=(VerstampHandle&& other) noexcept;
    // Releases the held stamp and takes over this one.
    VerstampHandle& operator=(ProVerstamp stamp) noexcept;
    VerstampHandle(const VerstampHandle&) = delete;
    VerstampHandle& operator=(const VerstampHandle&) = delete;

    ProVerstamp get() const { return stamp_; }
    // Hands the stamp over without releasing it.
    ProVerstamp release() noexcept;
    // Releases the held stamp; nothing is thrown, whatever the host does.
    void reset() noexcept;

private:
    ProVerstamp stamp_ = nullptr;
};
