// Host arrays (ProArrayAlloc-style, sized by ProArraySizeGet): the one
// reading of their size, and HostArray, an array the plug-in received and
// owns, given back with ProArrayFree however the scope that holds it ends.
#pragma once

#include "host/held.h"
#include "host/pro_toolkit.h"

// ProArraySizeGet's answer; false without an array or when the host cannot
// tell (size is then left alone).
inline bool hostArraySizeKnown(const void* array, int& size)
{
    int count = 0;
    if (!array || ProArraySizeGet(const_cast<void*>(array), &count) != PRO_TK_NO_ERROR || count < 0) {
        return false;
    }
    size = count;
    return true;
}

// The size of a host array; 0 without an array or when the host cannot tell.
inline int hostArraySize(const void* array)
{
    int size = 0;
    return hostArraySizeKnown(array, size) ? size : 0;
}

// A count the host gave beside an array, cut to the array's size when the
// host tells it, so a loop never reads past the array.
inline int countWithinHostArray(int count, const void* array)
{
    int size = 0;
    return hostArraySizeKnown(array, size) && size < count ? size : count;
}

template <typename T>
void freeHostArray(T* data)
{
    ProArray array = data;
    (void)ProArrayFree(&array);
}

template <typename T>
class HostArray : public Held<T*, freeHostArray<T>> {
public:
    using Held<T*, freeHostArray<T>>::Held;

    T* data() const { return this->get(); }
    // ProArraySizeGet's answer; 0 without an array or when the host cannot tell.
    int size() const { return hostArraySize(data()); }
    T& operator[](int index) const { return data()[index]; }
};
