/*
 * A growable byte buffer that always ends in a zero byte. appendText and appendBytes both feed
 * append, which refuses sizes that 32-bit fields cannot hold and grows the storage geometrically.
 */
#include "text_blob.h"

#include <cstring>
#include <stdexcept>

TextBlob::~TextBlob() { delete[] text; }

void TextBlob::appendText(const char* bytes, size_t n) { append(bytes, n); }

void TextBlob::appendBytes(const void* bytes, size_t n)
{
    if (n == 0)
        return;
    binary = 1;
    append(bytes, n);
}

void TextBlob::append(const void* bytes, size_t n)
{
    // length and capacity are 32-bit: refuse what they cannot describe
    // instead of wrapping around and writing past the storage.
    if (n > size_t(INT32_MAX) || int64_t(length) + int64_t(n) + 1 > int64_t(INT32_MAX) - 2)
        throw std::length_error("shader text longer than 2147483644 bytes");
    if (int64_t(length) + int64_t(n) + 1 >= capacity) {
        // For the first append of 10 bytes, capacity is -1, so grown = 10 + 2·(-1) + 512 = 520,
        // and 522 bytes are allocated.
        int64_t grown = int64_t(n) + 2 * int64_t(capacity) + 512;
        if (grown > int64_t(INT32_MAX) - 2)
            grown = int64_t(INT32_MAX) - 2;
        char* bigger = new char[size_t(grown) + 2];
        if (length > 0)
            std::memcpy(bigger, text, size_t(length));
        delete[] text;
        text = bigger;
        capacity = int32_t(grown);
    }
    if (n > 0)
        std::memcpy(text + length, bytes, n);
    length += int32_t(n);
    // This stays in bounds: the grow test keeps length + 1 below capacity, and the allocation
    // holds capacity + 2 bytes.
    text[length] = '\0';
}
