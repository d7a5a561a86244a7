// libFuzzer target for the frame-file reader. A frame file is outside input:
// whatever the bytes, the reader must end without a fault, and the table it
// leaves holds only whole records (paths of 1 to 25 ids, matrices whose
// fourth column is 0 0 0 1) of components that move (two matrices or more).
//
// Build (clang): the target with frame_file.cpp and component_path_order.cpp
// from src/creo_plugin, -fsanitize=fuzzer,address,undefined; run it on the
// seeds in corpus/frame_file with the keywords of frame_file.dict.
#include "frame_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool wholeRecords(const AnimationMap& table)
{
    for (const auto& entry : table) {
        if (entry.first.count < 1 || entry.first.count > PRO_COMPONENT_PATH_MAX_DEPTH || entry.second.size() < 2) {
            return false;
        }
        for (const PlacementMatrix& matrix : entry.second) {
            if (matrix.m[0][3] != 0.0 || matrix.m[1][3] != 0.0 || matrix.m[2][3] != 0.0 || matrix.m[3][3] != 1.0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        return 0;
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        return 0;
    }
    AnimationMap table;
    int32_t frameCount = 0;
    readFrameFile(file, table, frameCount);
    std::fclose(file);
    if (!wholeRecords(table)) {
        std::abort();
    }
    return 0;
}
