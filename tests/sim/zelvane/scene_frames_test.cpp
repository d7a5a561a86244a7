// The framing of scenes on the stand-in's live link: a scene is whole only
// once its end frame came, whatever pieces the bytes arrive in.
#include "scene_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zelvane_sim::SceneFrameReader;
using State = SceneFrameReader::State;

// Wraps bytes as one frame, a header that carries their length and then the bytes, so "}\n"
// becomes a four-byte header holding 2, then those two bytes.
std::string frame(const std::string& bytes)
{
    return zelvane_sim::frameHeader(static_cast<uint32_t>(bytes.size())) + bytes;
}

// A frame of length zero ends the scene; the reader reports Whole only once this frame has fully
// arrived.
const std::string kEnd = zelvane_sim::frameHeader(0);

TEST(SceneFrames, HeaderIsTheBigEndianLength)
{
    EXPECT_EQ(zelvane_sim::frameHeader(0), std::string("\0\0\0\0", 4));
    EXPECT_EQ(zelvane_sim::frameHeader(0x01020304), "\x01\x02\x03\x04");
}

TEST(SceneFrames, WholeSceneInAnyPieces)
{
    // The stream is two content frames and then the end frame. The expected scene is the two
    // contents joined without their headers.
    const std::string bytes = frame("group \"A\" {\n") + frame("}\n") + kEnd;
    // Every split into two pieces, and one byte at a time.
    for (size_t split = 0; split <= bytes.size(); ++split) {
        // A fresh reader for each split keeps state from leaking between splits. At split 0 the
        // first feed is empty, and at split == size the second one is, so feeding zero bytes must
        // report the state already reached.
        SceneFrameReader reader(1024);
        reader.feed(bytes.data(), split);
        EXPECT_EQ(reader.feed(bytes.data() + split, bytes.size() - split), State::Whole) << split;
        EXPECT_EQ(reader.scene(), "group \"A\" {\n}\n");
    }
    SceneFrameReader reader(1024);
    // One byte at a time stays Reading up to the last byte of the end header, so a partial header
    // never counts as the end.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        ASSERT_EQ(reader.feed(&bytes[i], 1), State::Reading) << i;
    EXPECT_EQ(reader.feed(&bytes.back(), 1), State::Whole);
}

TEST(SceneFrames, BrokenAndMalformedStreams)
{
    struct Case {
        const char* what;
        std::string bytes;
        size_t limit;
        State state;
    };
    // The scene's content is 14 bytes. With limit 14 the 8 header bytes do not count, so "at the
    // limit" is Whole, while one more frame of "x" makes 15 and is Malformed. A header alone whose
    // length is above kMaxFrameBytes is rejected before any content arrives.
    const std::string scene = frame("group \"A\" {\n}\n");
    const Case cases[] = {
        {"nothing", "", 64, State::Reading},
        {"no end frame", scene, 64, State::Reading},
        {"cut in a header", scene.substr(0, 2), 64, State::Reading},
        {"cut in a frame", scene.substr(0, 8), 64, State::Reading},
        {"end frame alone", kEnd, 64, State::Whole},
        {"bytes after the end frame", scene + kEnd + "x", 64, State::Malformed},
        {"a frame longer than allowed", zelvane_sim::frameHeader(zelvane_sim::kMaxFrameBytes + 1), 1u << 30,
         State::Malformed},
        {"a frame of the largest length", zelvane_sim::frameHeader(zelvane_sim::kMaxFrameBytes), 1u << 30,
         State::Reading},
        {"a scene past the limit", scene + frame("x") + kEnd, 14, State::Malformed},
        {"a scene at the limit", scene + kEnd, 14, State::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneFrameReader reader(c.limit);
        EXPECT_EQ(reader.feed(c.bytes.data(), c.bytes.size()), c.state);
        // error() is non-empty exactly when the stream is Malformed.
        EXPECT_EQ(reader.error().empty(), c.state != State::Malformed);
        if (c.state == State::Malformed) {
            EXPECT_TRUE(reader.scene().empty());  // nothing of it is kept
            // A malformed reader stays malformed; a later end frame does not bring it back.
            EXPECT_EQ(reader.feed(kEnd.data(), kEnd.size()), State::Malformed);
        }
    }
}

}  // namespace
