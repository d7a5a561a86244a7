/*
 * Keeps a growable heap array of 32-bit words, filled by append and freed with delete[] in the
 * destructor.
 */
#include "word_buffer.h"

#include <cstring>
#include <stdexcept>

WordBuffer::~WordBuffer() { delete[] storage; }

void WordBuffer::append(const uint32_t* words, int n)
{
    if (n <= 0)
        return;
    // The sum is done in 64 bits so that count plus n cannot overflow before the limit check.
    const int64_t needed = int64_t(count) + n;
    if (needed > INT32_MAX)
        throw std::length_error("streamed array has more than 2147483647 words");
    if (needed > capacity) {
        // Grow by the old capacity plus 64 Ki words so long arrays append in
        // amortised constant time.
        int64_t grown = int64_t(count) + capacity + 65536;
        if (grown < needed)
            grown = needed;
        if (grown > INT32_MAX)
            grown = INT32_MAX;
        uint32_t* bigger = new uint32_t[size_t(grown)];
        if (count > 0)
            std::memcpy(bigger, storage, size_t(count) * sizeof(uint32_t));
        delete[] storage;
        storage = bigger;
        capacity = int32_t(grown);
    }
    std::memcpy(storage + count, words, size_t(n) * sizeof(uint32_t));
    count = int32_t(needed);
}
