// A host array the plug-in received and owns: given back with ProArrayFree
// however the scope that holds it ends.
#pragma once

#include "host/pro_toolkit.h"

template <typename T>
class HostArray {
public:
    HostArray() = default;
    ~HostArray() { reset(); }
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;

    // The host call's output parameter; whatever was held is given back first.
    T** out()
    {
        reset();
        return &data_;
    }
    const T* data() const { return data_; }
    // ProArraySizeGet's answer; 0 without an array or when the host cannot tell.
    int size() const
    {
        int count = 0;
        if (!data_ || ProArraySizeGet(data_, &count) != PRO_TK_NO_ERROR || count < 0) {
            return 0;
        }
        return count;
    }
    void reset()
    {
        if (data_) {
            ProArray array = data_;
            ProArrayFree(&array);
            data_ = nullptr;
        }
    }

private:
    T* data_ = nullptr;
};
