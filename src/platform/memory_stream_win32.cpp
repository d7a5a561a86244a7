/*
 * Backs the stream with a temporary file that is opened for reading and writing under a name
 * unique to this process. contents flushes the file, reads it from the start and then seeks back,
 * so writers carry on where they stopped.
 */
#include "platform/memory_stream.h"

#include "platform/files.h"
#include "platform/temporary_folder.h"

#include <atomic>
#include <cstdint>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

MemoryStream::MemoryStream()
{
    // Shared by every stream in the process, so two streams made at once never pick the same name.
    static std::atomic<uint32_t> counter{0};
    // A name that fails to open is skipped with the next counter value; after 100 failures file_
    // stays null.
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        const std::string path = joinPath(temporaryFolder(), "zv_stream_" + std::to_string(GetCurrentProcessId()) +
                                                                 "_" + std::to_string(counter++) + ".tmp");
        // "T" keeps it in memory where it can, "D" deletes it when the stream
        // closes.
        file_ = openFile(path, "w+bTD");
    }
}

MemoryStream::~MemoryStream()
{
    if (file_)
        std::fclose(file_);
}

std::string MemoryStream::contents()
{
    if (!file_)
        return std::string();
    std::fflush(file_);
    // The write position, saved here and restored below, so later writes append after the existing
    // bytes.
    const long end = std::ftell(file_);
    std::string bytes;
    if (end > 0 && std::fseek(file_, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<size_t>(end));
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file_));
    }
    std::fseek(file_, end, SEEK_SET);
    return bytes;
}

}  // namespace platform
