// A small program that tests start to see how it was started: it writes its
// argument count, the variable ZV_PROCESS_TEST, its current folder and its
// process id to the file ZV_PROBE_MARKER names (written under another name and renamed, so the
// file appears complete), then exits with status 0.
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char**)
{
    std::string marker;
    if (!platform::environmentValue("ZV_PROBE_MARKER", marker) || marker.empty())
        return 2;
    std::string value;
    platform::environmentValue("ZV_PROCESS_TEST", value);
    const std::string partial = marker + ".part";
    FILE* out = platform::openFile(partial, "wb");
    if (!out)
        return 3;
    std::fprintf(out, "args=%d\nenv=%s\n%s\npid=%lld\n", argc - 1, value.c_str(),
                 std::filesystem::current_path().u8string().c_str(),
                 static_cast<long long>(platform::currentProcessId()));
    std::fclose(out);
    std::error_code error;
    std::filesystem::rename(std::filesystem::u8path(partial), std::filesystem::u8path(marker), error);
    return error ? 4 : 0;
}
