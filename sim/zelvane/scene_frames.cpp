/*
 * Turns a stream of length-prefixed frames back into one scene. feed collects each 4-byte
 * big-endian header across calls of any size, then copies that many bytes into the scene, and a
 * zero length ends the scene. A failure clears the scene and sets Malformed, which, like Whole,
 * stops all further reading.
 */
#include "scene_frames.h"

#include <algorithm>

namespace zelvane_sim {

std::string frameHeader(uint32_t length)
{
    // Most significant byte first: length 300 gives the bytes 00 00 01 2C.
    const char header[kFrameHeaderBytes] = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                                            static_cast<char>(length >> 8), static_cast<char>(length)};
    return std::string(header, sizeof header);
}

SceneFrameReader::State SceneFrameReader::fail(const char* why)
{
    error_ = why;
    scene_.clear();
    state_ = State::Malformed;
    return state_;
}

SceneFrameReader::State SceneFrameReader::feed(const char* data, size_t size)
{
    while (size > 0 && state_ == State::Reading) {
        if (frameLeft_ > 0) {
            const size_t n = std::min(size, frameLeft_);
            scene_.append(data, n);
            data += n;
            size -= n;
            frameLeft_ -= n;
            continue;
        }
        header_[headerBytes_++] = static_cast<unsigned char>(*data++);
        --size;
        if (headerBytes_ < kFrameHeaderBytes)
            continue;
        headerBytes_ = 0;
        const uint32_t length = (uint32_t(header_[0]) << 24) | (uint32_t(header_[1]) << 16) |
                                (uint32_t(header_[2]) << 8) | uint32_t(header_[3]);
        if (length == 0) {
            state_ = State::Whole;
        } else if (length > kMaxFrameBytes) {
            return fail("a frame longer than allowed");
        } else if (length > maxSceneBytes_ - scene_.size()) {
            return fail("a scene larger than allowed");
        } else {
            frameLeft_ = length;
        }
    }
    // Bytes left over after the end frame break the scene, whether they come in this call or a
    // later one.
    if (size > 0 && state_ == State::Whole)
        return fail("bytes after the end of the scene");
    return state_;
}

}  // namespace zelvane_sim
