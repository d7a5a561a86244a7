// The frame-file fuzz target's seeds (fuzz/corpus/frame_file_fuzz) hold what
// they are there for: the good records of each seed, and nothing of its bad
// ones, come through the reader. (fuzz_replay.frame_file_fuzz checks every
// seed against the target's promises.)
#include "animation/frame_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

TEST(FrameFileCorpus, EachSeedKeepsItsGoodRecords)
{
    const std::filesystem::path seeds = std::filesystem::path(ZV_SOURCE_ROOT) / "fuzz/corpus/frame_file_fuzz";
    // Paths each seed keeps, by their first id and count, with their frames.
    const std::map<std::string, std::map<std::pair<int, int>, size_t>> expected = {
        {"two_frames.fra", {{{40, 1}, 2}, {{40, 2}, 2}}},
        {"numbers_crlf.fra", {{{1, 3}, 2}}},
        {"malformed_records.fra", {}},
        {"long_tokens.fra", {}},
        {"empty.fra", {}},
    };
    for (const auto& [name, paths] : expected) {
        SCOPED_TRACE(name);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((seeds / name).string().c_str(), "rb"),
                                                             &std::fclose);
        ASSERT_NE(file, nullptr);
        AnimationMap table;
        int32_t frameCount = -1;
        readFrameFile(file.get(), table, frameCount);
        std::map<std::pair<int, int>, size_t> kept;
        for (const auto& entry : table) {
            kept[{entry.first.ids[0], entry.first.count}] = entry.second.size();
        }
        EXPECT_EQ(kept, paths);
    }
}
