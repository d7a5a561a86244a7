// A C stream whose bytes can be read back while it stays open, for code that
// writes to a FILE* (open_memstream here; on Windows, which has none, a
// temporary file that is deleted when the stream closes).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class MemoryStream {
public:
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // The stream, open for writing; null when it could not be made.
    FILE* file() const { return file_; }

    // Everything written so far (the stream is flushed first; the write
    // position does not move).
    std::string contents();

private:
    FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
