#include "live_scene.h"

#include "loopback_socket.h"
#include "scene_frames.h"
#include "send_pace.h"
#include "tnxScene_api_file.h"

#include <algorithm>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <cstdarg>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace zelvane_sim {

namespace {

constexpr int kLinkTimeoutMs = 60000;
// A peer that has taken nothing of a send for this long is given up.
constexpr int kSendTimeoutMs = 10000;
// A peer that accepted fewer than this many bytes over the send timeout is
// given up as well, however often it takes a little.
constexpr size_t kSendMinBytes = 4096;

}  // namespace

#ifdef _WIN32
bool LiveScene::openStream()
{
    int ends[2];
    if (_pipe(ends, 65536, _O_BINARY | _O_NOINHERIT) != 0)
        return false;
    stream = _fdopen(ends[1], "wb");
    if (stream == nullptr) {
        _close(ends[0]);
        _close(ends[1]);
        return false;
    }
    pipeRead = ends[0];
    try {
        // Reads to the end of the pipe, also after a failed send, so that
        // the writer never blocks on a full pipe.
        forwarder = std::thread([this] {
            char buffer[65536];
            int n = 0;
            while ((n = _read(pipeRead, buffer, sizeof buffer)) > 0)
                sendFrames(buffer, static_cast<size_t>(n));
        });
    } catch (...) {
        std::fclose(stream);
        stream = nullptr;
        _close(pipeRead);
        pipeRead = -1;
        return false;
    }
    return true;
}

void LiveScene::closeStream()
{
    if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
    if (forwarder.joinable())
        forwarder.join();
    if (pipeRead >= 0)
        _close(pipeRead);
    pipeRead = -1;
}
#else
ssize_t LiveScene::streamWrite(void* cookie, const char* data, size_t length)
{
    return static_cast<LiveScene*>(cookie)->sendFrames(data, length) ? static_cast<ssize_t>(length) : -1;
}

bool LiveScene::openStream()
{
    cookie_io_functions_t functions = {nullptr, &LiveScene::streamWrite, nullptr, nullptr};
    stream = fopencookie(this, "w", functions);
    return stream != nullptr;
}

void LiveScene::closeStream()
{
    if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
}
#endif

// Writes go through send() with MSG_NOSIGNAL: a stand-in that goes away
// mid-scene must not raise SIGPIPE in the process that hosts the live
// library. After one failed send nothing more is tried, so a peer that stopped
// reading costs one send timeout, not one per buffer.
bool LiveScene::sendFrames(const char* data, size_t length)
{
    while (!sendFailed && length > 0) {
        const uint32_t part = static_cast<uint32_t>(std::min<size_t>(length, kMaxFrameBytes));
        const std::string header = frameHeader(part);
        sendFailed = !sendPaced(socket, header.data(), header.size(), *pace) || !sendPaced(socket, data, part, *pace);
        data += part;
        length -= part;
    }
    return !sendFailed;
}

LiveScene::LiveScene() = default;

LiveScene::~LiveScene() { dropLink(); }

void LiveScene::dropLink()
{
    if (!writer)
        return;
    sendFailed = true;  // what the writer and the stream still hold goes nowhere
    writer.reset();
    closeStream();
    closeSocket(socket);
    socket = -1;
}

bool LiveScene::connectLive(const char* host, int port, int)
{
    if (writer)
        return false;  // one link at a time
    int fd = connectLoopback(host, port, kLinkTimeoutMs);
    if (fd < 0)
        return false;
    setSendTimeout(fd, kSendTimeoutMs);
    try {
        pace.reset(new SendPace(kSendMinBytes, std::chrono::milliseconds(kSendTimeoutMs), SendPace::Clock::now()));
    } catch (...) {
        closeSocket(fd);
        return false;
    }
    socket = fd;
    sendFailed = false;
    if (!openStream()) {
        closeSocket(socket);
        socket = -1;
        return false;
    }
    try {
        writer.reset(new tnxScene_api_file(stream, true));
    } catch (...) {
        closeStream();
        closeSocket(socket);
        socket = -1;
        return false;
    }
    return true;
}

bool LiveScene::disconnectLive()
{
    if (!writer)
        return false;
    writer.reset();
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    closeStream();
    // The end frame tells the instance that the scene is whole; then wait
    // until it has read and saved it. A link whose sends failed is not
    // waited on: the scene did not arrive.
    if (ok && !sendFailed) {
        const std::string end = frameHeader(0);
        ok = sendAll(socket, end.data(), end.size());
    } else {
        ok = false;
    }
    // The instance answers "whole" as soon as the end frame came, so a peer
    // that has not taken the end of the scene within the send timeout is
    // given up too; its verdict ("ok" once the scene read back and was kept)
    // may take longer.
    if (ok) {
        endSending(socket);
        std::string answer;
        auto untilLines = [&answer](long lines) {
            return [&answer, lines](const char* data, size_t size) {
                answer.append(data, size);
                return std::count(answer.begin(), answer.end(), '\n') < lines && answer.size() < 64;
            };
        };
        receiveChunks(socket, untilLines(1), kSendTimeoutMs);
        if (answer.compare(0, 6, "whole\n") == 0 && answer.size() == 6)
            receiveChunks(socket, untilLines(2), kLinkTimeoutMs);
        ok = answer == "whole\nok\n";
    }
    closeSocket(socket);
    socket = -1;
    return ok;
}

// Forwarding: the writer when connected, else refuse or ignore.
#define ZV_FORWARD(call)                                                                                               \
    if (writer)                                                                                                        \
    writer->call
#define ZV_FORWARD_BOOL(call) return writer ? writer->call : false

void LiveScene::reservedOp1() { ZV_FORWARD(reservedOp1()); }
bool LiveScene::beginGroup(const char* name, bool placed) { ZV_FORWARD_BOOL(beginGroup(name, placed)); }
void LiveScene::endGroup() { ZV_FORWARD(endGroup()); }
bool LiveScene::beginObject(const char* name, bool placed) { ZV_FORWARD_BOOL(beginObject(name, placed)); }
void LiveScene::endObject() { ZV_FORWARD(endObject()); }
bool LiveScene::beginGeometry(const char* kind) { ZV_FORWARD_BOOL(beginGeometry(kind)); }
void LiveScene::endGeometry() { ZV_FORWARD(endGeometry()); }
bool LiveScene::beginAnimation(const char* kind, const char* name) { ZV_FORWARD_BOOL(beginAnimation(kind, name)); }
int LiveScene::endAnimation() { return writer ? writer->endAnimation() : 0; }
bool LiveScene::beginLoad(const char* module) { ZV_FORWARD_BOOL(beginLoad(module)); }
void LiveScene::endLoad() { ZV_FORWARD(endLoad()); }
bool LiveScene::beginOptions() { ZV_FORWARD_BOOL(beginOptions()); }
void LiveScene::endOptions() { ZV_FORWARD(endOptions()); }
bool LiveScene::beginCamera(const char* name) { ZV_FORWARD_BOOL(beginCamera(name)); }
void LiveScene::endCamera() { ZV_FORWARD(endCamera()); }
bool LiveScene::beginImage() { ZV_FORWARD_BOOL(beginImage()); }
void LiveScene::endImage() { ZV_FORWARD(endImage()); }
bool LiveScene::beginOutput(const char* first, const char* second, const char* third)
{
    ZV_FORWARD_BOOL(beginOutput(first, second, third));
}
void LiveScene::endOutput() { ZV_FORWARD(endOutput()); }
bool LiveScene::beginLight(const char* name) { ZV_FORWARD_BOOL(beginLight(name)); }
void LiveScene::endLight() { ZV_FORWARD(endLight()); }
bool LiveScene::beginAccel(const char* name) { ZV_FORWARD_BOOL(beginAccel(name)); }
void LiveScene::endAccel() { ZV_FORWARD(endAccel()); }
void LiveScene::transform(const double* matrix) { ZV_FORWARD(transform(matrix)); }
void LiveScene::setTransform(const double* matrix) { ZV_FORWARD(setTransform(matrix)); }
void LiveScene::scale(const double& x, const double& y, const double& z) { ZV_FORWARD(scale(x, y, z)); }
void LiveScene::rotate(const double& x, const double& y, const double& z) { ZV_FORWARD(rotate(x, y, z)); }
void LiveScene::translate(const double& x, const double& y, const double& z) { ZV_FORWARD(translate(x, y, z)); }
bool LiveScene::beginMatrix(const char* name) { ZV_FORWARD_BOOL(beginMatrix(name)); }
void LiveScene::endMatrix() { ZV_FORWARD(endMatrix()); }
bool LiveScene::beginMaterial(const char* name, bool placed) { ZV_FORWARD_BOOL(beginMaterial(name, placed)); }
bool LiveScene::useMaterial(const char* name) { ZV_FORWARD_BOOL(useMaterial(name)); }
void LiveScene::endMaterial() { ZV_FORWARD(endMaterial()); }
void LiveScene::assignShaderText(int role, TextBlob* blob) { ZV_FORWARD(assignShaderText(role, blob)); }
void LiveScene::assignShaderId(int role, int shaderId) { ZV_FORWARD(assignShaderId(role, shaderId)); }
bool LiveScene::beginShader(const char* name, const char* type) { ZV_FORWARD_BOOL(beginShader(name, type)); }
bool LiveScene::beginShaderWithId(const char* type, int shaderId)
{
    ZV_FORWARD_BOOL(beginShaderWithId(type, shaderId));
}
void LiveScene::endShader() { ZV_FORWARD(endShader()); }
TextBlob* LiveScene::shaderText() { return writer ? writer->shaderText() : nullptr; }
void LiveScene::pushShaderText() { ZV_FORWARD(pushShaderText()); }
void LiveScene::popShaderText() { ZV_FORWARD(popShaderText()); }
bool LiveScene::setParameter(const char* name, unsigned kind, const void* value)
{
    ZV_FORWARD_BOOL(setParameter(name, kind, value));
}
bool LiveScene::linkShaderId(const char* name, int shaderId) { ZV_FORWARD_BOOL(linkShaderId(name, shaderId)); }
bool LiveScene::linkShaderText(const char* name, TextBlob* blob) { ZV_FORWARD_BOOL(linkShaderText(name, blob)); }
bool LiveScene::beginArray(const char* name) { ZV_FORWARD_BOOL(beginArray(name)); }
void LiveScene::endArray() { ZV_FORWARD(endArray()); }
void LiveScene::addArrayElement(unsigned kind, const void* value) { ZV_FORWARD(addArrayElement(kind, value)); }
int LiveScene::reservedQuery51() { return writer ? writer->reservedQuery51() : 0; }
int LiveScene::reservedQuery52() { return writer ? writer->reservedQuery52() : 0; }
int LiveScene::reservedQuery53() { return writer ? writer->reservedQuery53() : 0; }
void LiveScene::setAttribute(const char* name, const char* value) { ZV_FORWARD(setAttribute(name, value)); }

void LiveScene::printText(const char* format, ...)
{
    if (!writer || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length >= 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        writer->printText("%s", text.data());
    }
    va_end(args);
}

void LiveScene::setWriteOptions(unsigned options) { ZV_FORWARD(setWriteOptions(options)); }
void LiveScene::setVersion(int version) { ZV_FORWARD(setVersion(version)); }
void LiveScene::reservedOp58() { ZV_FORWARD(reservedOp58()); }
void LiveScene::reportProgress(const char* text, float fraction) { ZV_FORWARD(reportProgress(text, fraction)); }
void LiveScene::setIcon(const unsigned char* bytes, int length) { ZV_FORWARD(setIcon(bytes, length)); }
void LiveScene::binaryValue(const char* name, const unsigned char* bytes, int length)
{
    ZV_FORWARD(binaryValue(name, bytes, length));
}
void LiveScene::setId(unsigned newId) { id = newId; }
void LiveScene::setFlags(unsigned flags) { ZV_FORWARD(setFlags(flags)); }
bool LiveScene::reservedOp64() { ZV_FORWARD_BOOL(reservedOp64()); }
bool LiveScene::requestRender() { ZV_FORWARD_BOOL(requestRender()); }
void LiveScene::printMessage(const char* text) { ZV_FORWARD(printMessage(text)); }
void LiveScene::printError(const char* text) { ZV_FORWARD(printError(text)); }

#undef ZV_FORWARD
#undef ZV_FORWARD_BOOL

}  // namespace zelvane_sim
