/*
 * Backs the stream with open_memstream, which keeps buffer_ and size_ current at each flush; the
 * destructor closes the stream before freeing buffer_.
 */
#include "platform/memory_stream.h"

#include <cstdlib>

namespace platform {

MemoryStream::MemoryStream() : file_(open_memstream(&buffer_, &size_)) {}

MemoryStream::~MemoryStream()
{
    if (file_)
        std::fclose(file_);
    std::free(buffer_);
}

std::string MemoryStream::contents()
{
    if (!file_)
        return std::string();
    std::fflush(file_);
    return std::string(buffer_, size_);
}

}  // namespace platform
