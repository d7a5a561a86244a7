// The frame-file fuzz target's seeds (fuzz/corpus/frame_file) read through
// the reader: each ends cleanly and leaves only whole records of components
// that move; the seeds that hold good records keep exactly those.
#include "frame_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

TEST(FrameFileCorpus, EverySeedReadsIntoWholeRecords)
{
    const fs::path seeds = fs::path(ZV_SOURCE_ROOT) / "fuzz" / "corpus" / "frame_file";
    // Paths each seed keeps (by the first id and the count), with their frames.
    const std::map<std::string, std::map<std::pair<int, int>, size_t>> expected = {
        {"two_frames.fra", {{{40, 1}, 2}, {{40, 2}, 2}}},
        {"numbers_crlf.fra", {{{1, 3}, 2}}},
        {"malformed_records.fra", {}},
        {"long_tokens.fra", {}},
        {"empty.fra", {}},
    };
    size_t read = 0;
    for (const auto& seed : fs::directory_iterator(seeds)) {
        const std::string name = seed.path().filename().string();
        SCOPED_TRACE(name);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(seed.path().string().c_str(), "rb"),
                                                              &std::fclose);
        ASSERT_NE(file, nullptr);
        AnimationMap table;
        int32_t frameCount = -1;
        readFrameFile(file.get(), table, frameCount);
        std::map<std::pair<int, int>, size_t> kept;
        for (const auto& entry : table) {
            ASSERT_GE(entry.first.count, 1);
            ASSERT_LE(entry.first.count, 25);
            ASSERT_GE(entry.second.size(), 2u);
            for (const PlacementMatrix& m : entry.second) {
                EXPECT_EQ(m.m[0][3] + m.m[1][3] + m.m[2][3], 0.0);
                EXPECT_EQ(m.m[3][3], 1.0);
            }
            kept[{entry.first.ids[0], entry.first.count}] = entry.second.size();
        }
        const auto known = expected.find(name);
        if (known != expected.end()) {
            EXPECT_EQ(kept, known->second);
            ++read;
        }
    }
    EXPECT_EQ(read, expected.size());
}
