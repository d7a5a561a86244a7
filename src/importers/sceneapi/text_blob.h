// Shader text captured by the scene-file writer. The writer owns every blob
// it creates; callers only hand the pointer back.
#pragma once

#include <cstddef>
#include <cstdint>

struct TextBlob {
    char* text = nullptr;   // captured bytes followed by a zero byte, or null
    int32_t length = 0;     // bytes captured
    int32_t capacity = -1;  // -1 while there is no storage
    int32_t binary = 0;     // 1 once bytes that may hold zero bytes were appended

    TextBlob() = default;
    ~TextBlob();
    TextBlob(const TextBlob&) = delete;
    TextBlob& operator=(const TextBlob&) = delete;

    // Appends n bytes of text; binary is unchanged.
    void appendText(const char* bytes, size_t n);
    // Appends n raw bytes; a non-empty append marks the blob binary.
    void appendBytes(const void* bytes, size_t n);

private:
    void append(const void* bytes, size_t n);
};
