// Shared by the fuzz targets: the libFuzzer entry every target defines, and
// small helpers for targets whose reader takes a file rather than bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A fuzz finding: the reader broke a promise (not a crash, which the
// sanitizers report themselves). Prints what and aborts, so libFuzzer keeps
// the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// A file in the temporary folder that a reader can be pointed at; one per
// process, rewritten for each input.
class ScratchFile {
public:
    explicit ScratchFile(const char* stem)
    {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base && *base ? base : "/tmp") + "/" + stem + "-" + std::to_string(getpid());
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& write(const uint8_t* data, size_t size)
    {
        if (FILE* file = std::fopen(path_.c_str(), "wb")) {
            if (size > 0) {
                std::fwrite(data, 1, size, file);
            }
            std::fclose(file);
        }
        return path_;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace fuzz
