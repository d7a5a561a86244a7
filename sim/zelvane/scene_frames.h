// How a scene crosses the stand-in's live link: as frames, each a 4-byte
// big-endian length followed by that many bytes of scene text, at most
// kMaxFrameBytes each, and a last frame of length 0 that ends the scene. A
// connection that ends before that last frame carried a broken scene, so the
// stand-in never takes the end of a connection for the end of a scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvane_sim {

constexpr uint32_t kMaxFrameBytes = uint32_t(1) << 20;
constexpr size_t kFrameHeaderBytes = 4;

// The header of a frame of `length` bytes; length 0 makes the end frame.
std::string frameHeader(uint32_t length);

// Reassembles one scene from the bytes of a connection, in pieces of any size.
class SceneFrameReader {
public:
    enum class State {
        Reading,    // more frames are due
        Whole,      // the end frame came: scene() holds the whole scene
        Malformed,  // a frame longer than allowed, a scene past the limit, or bytes after the end frame
    };

    explicit SceneFrameReader(size_t maxSceneBytes) : maxSceneBytes_(maxSceneBytes) {}

    // Takes the next bytes of the connection; the state after them.
    State feed(const char* data, size_t size);

    State state() const { return state_; }
    const std::string& scene() const { return scene_; }
    // Why the state is Malformed.
    const std::string& error() const { return error_; }

private:
    State fail(const char* why);

    size_t maxSceneBytes_;
    State state_ = State::Reading;
    std::string scene_;
    std::string error_;
    unsigned char header_[kFrameHeaderBytes] = {};
    size_t headerBytes_ = 0;  // of the next frame's header received so far
    size_t frameLeft_ = 0;    // bytes of the current frame still to come
};

}  // namespace zelvane_sim
