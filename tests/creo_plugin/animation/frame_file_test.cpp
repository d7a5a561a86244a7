// The frame-file reader: small frame files as text, read from a stream into
// a table, and what the table then holds.
#include "animation/frame_file.h"
#include "placement_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using placementtest::pathOf;

// Reads `text` as a frame file into `table` and `frameCount`.
void readText(const std::string& text, AnimationMap& table, int32_t& frameCount)
{
    // The stream is closed by fclose when the helper returns; an ASSERT failure here returns from
    // the helper only, leaving the table as the caller passed it, so the test's own checks then
    // report the difference.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
    readFrameFile(file.get(), table, frameCount);  // reads from the start
}

// Ids of every path in the table with the number of its matrices.
std::map<std::vector<int>, size_t> summary(const AnimationMap& table)
{
    // Keyed by the path's first `count` ids in file order, so (40 12) and (12 40) stay apart; the
    // value is the number of matrices held for that path.
    std::map<std::vector<int>, size_t> result;
    for (const auto& entry : table) {
        result[std::vector<int>(entry.first.ids, entry.first.ids + entry.first.count)] = entry.second.size();
    }
    return result;
}

// The cases show "frames:" is read only after "parts:", so this header sets the count for the
// files built on it.
const std::string kHeader = "parts: 3\nframes: 2\n";
// The twelve numbers fill the first three columns of rows 0 to 3, so the last three are row 3:
// kMoved puts 10 into m[3][0], which the dropped-record test reads back.
const std::string kStill = " 1 0 0 0 1 0 0 0 1 0 0 0\n";   // the identity
const std::string kMoved = " 1 0 0 0 1 0 0 0 1 10 0 0\n";  // moved along x

}  // namespace

TEST(FrameFile, TableOfSmallFiles)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t frameCount;  // afterwards; the reader starts from 7
        std::map<std::vector<int>, size_t> table;
    };
    // 255 is the longest token the cases expect: x255 followed directly by "Part:" still leaves
    // "Part:" as a token of its own, while 295 y's plus "Part:" leaves a 45-character token that
    // is no keyword, so path (41) is never read.
    const std::string x255(255, 'x');
    // The frame count follows these rules: a negative count becomes 0; a count above the MaFrame
    // sections held becomes that number (2147483647 with three sections gives 3); a lower one
    // stays; one that does not parse keeps the earlier value; with no MaFrame it is 0. A path is
    // kept only if it has a record in more than one frame and those records differ.
    const Case cases[] = {
        {"moving parts stay; one never moving and one in a single frame go",
         kHeader + "MaFrame 1\nPart: 1 (40)" + kStill + "Part: 1 (41)" + kStill + "Part: 2 (40 12)" + kStill +
             "MaFrame 2\nPart: 1 (40)" + kMoved + "Part: 1 (41)" + kStill + "Part: 2 (40 12)" + kMoved +
             "Part: 1 (50)" + kMoved,
         2,
         {{{40}, 2}, {{40, 12}, 2}}},
        {"paths (40 12) and (40) are distinct keys, ids in file order",
         kHeader + "MaFrame 1 Part: 2 (40 12)" + kStill + "Part: 2 (12 40)" + kStill + "Part: 1 (40)" + kStill +
             "MaFrame 2 Part: 2 (40 12)" + kMoved + "Part: 2 (12 40)" + kMoved + "Part: 1 (40)" + kMoved,
         2,
         {{{40}, 2}, {{12, 40}, 2}, {{40, 12}, 2}}},
        {"records before the first MaFrame are skipped; later MaFrame tokens change nothing",
         kHeader + "Part: 1 (40)" + kMoved + "MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 MaFrame 7 Part: 1 (40)" +
             kMoved,
         2,
         {{{40}, 2}}},
        {"white space before the parenthesis and each id; deep paths",
         kHeader + "MaFrame 1 Part: 3\n (\t1   2\n3)" + kStill + "MaFrame 2 Part: 3 (1 2 3)" + kMoved +
             "Part: 25 (1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25)" + kStill +
             "Part: 25 (1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25)" + kMoved,
         2,
         {{{1, 2, 3}, 2},
          {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 2}}},
        {"a 300-character run is a token of 255 and one of 45; one MaFrame holds one frame",
         kHeader + "MaFrame 1 " + x255 + "Part: 1 (40)" + kStill + x255 + "Part: 1 (40)" + kMoved +
             std::string(295, 'y') + "Part: 1 (41)" + kStill + std::string(295, 'y') + "Part: 1 (41)" + kMoved,
         1,
         {{{40}, 2}}},
        {"no parts: header: nothing, frame count kept",
         "frames: 2 MaFrame 1 Part: 1 (40)" + kStill + "Part: 1 (40)" + kMoved,
         7,
         {}},
        {"frames: only before parts:",
         "frames: 2 parts: 1 MaFrame 1 Part: 1 (40)" + kStill + "Part: 1 (40)" + kMoved,
         7,
         {}},
        {"no MaFrame: no frames held, whatever the count says",
         kHeader + "Part: 1 (40)" + kStill + "Part: 1 (40)" + kMoved,
         0,
         {}},
        {"a count far beyond the MaFrame sections becomes the sections held",
         "parts: 1 frames: 2147483647 MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 Part: 1 (40)" + kMoved +
             "MaFrame 3",
         3,
         {{{40}, 2}}},
        {"a count below the MaFrame sections is read as it stands",
         "parts: 1 frames: 1 MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 Part: 1 (40)" + kMoved,
         1,
         {{{40}, 2}}},
        {"a frame count that does not parse keeps the old one",
         "parts: 1 frames: many MaFrame 1 Part: 1 (40)" + kStill + "Part: 1 (40)" + kMoved,
         7,
         {{{40}, 2}}},
        {"a negative frame count is taken as 0", "parts: 1 frames: -5", 0, {}},
        {"a negative frame count is taken as 0 whatever the MaFrame sections",
         "parts: 1 frames: -2147483648 MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 Part: 1 (40)" + kMoved,
         0,
         {{{40}, 2}}},
        {"keywords match exactly, case included", "Parts: 1 frames: 2 parts:x 1 PARTS: 1", 7, {}},
        {"an empty file", "", 7, {}},
    };
    // Every case starts from an empty table and a count of 7, so a 7 afterwards means the reader
    // never set the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationMap table;
        int32_t frameCount = 7;
        readText(c.text, table, frameCount);
        EXPECT_EQ(frameCount, c.frameCount);
        EXPECT_EQ(summary(table), c.table);
    }
}

// A record that is not whole is dropped, and the reading goes on at the next
// token: the good records around it still count, nothing of it is appended.
TEST(FrameFile, RecordsThatDoNotParseAreDroppedWhole)
{
    // Each of these goes between the good record of frame 1 and the token "MaFrame 2", so any part
    // of it that the reader appended would show up in the list for path (40).
    const char* const bad[] = {
        "Part: 0 ()",
        "Part: 26 (1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26)",
        "Part: -1 (40)",
        "Part: two (40)",
        "Part: 2 (40)",   // one id where two are counted
        "Part: 1 40",     // no parenthesis
        "Part: 1 (40 )",  // the parenthesis must follow the last id
        "Part: 2 (40 x)",
        "Part: 1 (4000000000)",                 // beyond the int range
        "Part: 1 (40) 1 0 0 0 1 0 0 0 1 10 0",  // eleven numbers, then the next record's token
        "Part: 1 (40) 1 0 0 0 1 0 0 0 1 10 0 zero",
        "Part: 1 (40) 1 0 0 0 1 0 0 0 1 10 0 1e",
        "Part: 1 (40) 1 0 0 0 1 0 0 0 1 10 0 1e50",  // beyond the float range
        "Part: 1 (40) 1 0 0 0 1 0 0 0 1 10 0 --1",
    };
    for (const char* record : bad) {
        SCOPED_TRACE(record);
        AnimationMap table;
        int32_t frameCount = 0;
        readText(kHeader + "MaFrame 1 Part: 1 (40)" + kStill + record + "\nMaFrame 2 Part: 1 (40)" + kMoved, table,
                 frameCount);
        // Exactly two matrices, the still one and then the moved one: a bad record that had added
        // or replaced a matrix would change the size or the translations checked below.
        ASSERT_EQ(summary(table), (std::map<std::vector<int>, size_t>{{{40}, 2}}));
        const std::vector<PlacementMatrix>& frames = table.begin()->second;
        EXPECT_EQ(frames[0].m[3][0], 0.0);
        EXPECT_EQ(frames[1].m[3][0], 10.0);
    }
    // Cut off by the end of the file: the last record is dropped.
    for (const char* tail : {"Part:", "Part: 1", "Part: 1 (40", "Part: 1 (40) 1 0 0 0 1 0 0 0 1 20 0"}) {
        SCOPED_TRACE(tail);
        AnimationMap table;
        int32_t frameCount = 0;
        readText(kHeader + "MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 Part: 1 (40)" + kMoved + tail, table,
                 frameCount);
        ASSERT_EQ(summary(table), (std::map<std::vector<int>, size_t>{{{40}, 2}}));
    }
}

TEST(FrameFile, TwelveNumbersInSinglePrecisionRowByRow)
{
    AnimationMap table;
    int32_t frameCount = 0;
    // The first record covers a leading sign, exponents of both cases, a bare leading or trailing
    // dot, a value that underflows single precision (1e-50 reads as 0, while 1e50 above drops the
    // whole record), and -inf and nan; the second frame gives uppercase INFINITY.
    readText(kHeader + "MaFrame 1\nPart: 1 (7) 0.1 +2 -3 4e0 .5 6. 7.25E+1 -8e-1 9 1e-50 -inf nan\n" +
                 "MaFrame 2\nPart: 1 (7) 1 0 0 0 1 0 0 0 1 0 0 INFINITY\n",
             table, frameCount);
    ASSERT_EQ(table.size(), 1u);
    const std::vector<PlacementMatrix>& frames = table.at(pathOf({7}));
    ASSERT_EQ(frames.size(), 2u);
    const PlacementMatrix& m = frames[0];
    // Values are parsed as float and then widened, so 0.1 and -0.8 are expected as their float
    // images; the fourth column stays 0 except for m[3][3], which is 1.
    const double expected[4][4] = {
        {static_cast<double>(0.1f), 2, -3, 0},
        {4, 0.5, 6, 0},
        {72.5, static_cast<double>(-0.8f), 9, 0},
        {0, -INFINITY, 0 /* nan below */, 1},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (row == 3 && column == 2) {
                EXPECT_TRUE(std::isnan(m.m[row][column]));
                continue;
            }
            EXPECT_EQ(m.m[row][column], expected[row][column]) << row << "," << column;
        }
    }
    EXPECT_EQ(frames[1].m[3][2], INFINITY);
}

TEST(FrameFile, ANanNeverComparesEqualSoItsComponentStays)
{
    AnimationMap table;
    int32_t frameCount = 0;
    // The two frames have the same text, yet nan != nan makes the frames compare as different, so
    // the path is kept, unlike (41), which never moves.
    const std::string withNan = " 1 0 0 0 1 0 0 0 1 nan 0 0\n";
    readText(kHeader + "MaFrame 1 Part: 1 (40)" + withNan + "MaFrame 2 Part: 1 (40)" + withNan, table, frameCount);
    EXPECT_EQ(summary(table), (std::map<std::vector<int>, size_t>{{{40}, 2}}));
}

// A second read replaces what the first left, rather than adding a second
// animation to every list.
TEST(FrameFile, AReadReplacesTheTable)
{
    AnimationMap table;
    int32_t frameCount = 0;
    // An entry the file does not hold must be gone after the read, not merged in.
    table[pathOf({99})] = {PlacementMatrix::identity(), PlacementMatrix::identity()};
    const std::string text = kHeader + "MaFrame 1 Part: 1 (40)" + kStill + "MaFrame 2 Part: 1 (40)" + kMoved;
    readText(text, table, frameCount);
    readText(text, table, frameCount);
    EXPECT_EQ(summary(table), (std::map<std::vector<int>, size_t>{{{40}, 2}}));
    EXPECT_EQ(frameCount, 2);

    // With no stream the table is emptied but the frame count keeps its last value.
    readFrameFile(nullptr, table, frameCount);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(frameCount, 2);
}
