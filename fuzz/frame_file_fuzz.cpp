// The mechanism frame file: whatever the bytes, the reader ends, and the table
// it leaves holds only whole records (paths of 1 to 25 ids, matrices whose
// fourth column is 0 0 0 1) of components that move (two matrices or more).
#include "fuzz_input.h"

#include "animation/frame_file.h"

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
    // The reader takes a stream: an anonymous temporary file holds the input.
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
        fuzz::fail("a record that is not whole, or a component that never moves, in the table");
    }
    return 0;
}
