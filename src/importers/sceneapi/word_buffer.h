// 32-bit words of a streamed array, collected for its binary block.
#pragma once

#include <cstdint>

class WordBuffer {
public:
    WordBuffer() = default;
    ~WordBuffer();
    WordBuffer(const WordBuffer&) = delete;
    WordBuffer& operator=(const WordBuffer&) = delete;

    // Appends n words; throws std::length_error when the total would not fit
    // the signed 32-bit count that the binary block carries.
    void append(const uint32_t* words, int n);
    void clear() { count = 0; }

    const uint32_t* words() const { return storage; }
    int32_t size() const { return count; }

private:
    uint32_t* storage = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
