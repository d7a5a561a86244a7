// The stand-in's live scene: once connected to a running stand-in it writes
// every statement with the scene-file writer onto the TCP stream, in frames
// (scene_frames.h); before that (and after disconnecting) begins refuse and
// everything else does nothing. A peer that accepts fewer than 4 KiB of the
// scene in 10 seconds (nothing at all included), or goes away, fails the
// link, and disconnectLive says so.
// Destroyed while connected (the library unloaded without disconnectLive),
// it drops the connection without the end frame: the instance discards the scene.
#pragma once

#include "tnxScene_api.h"

#include <atomic>
#include <cstdio>
#include <sys/types.h>
#include <memory>
#include <thread>

class tnxScene_api_file;

namespace zelvane_sim {

class SendPace;

class LiveScene : public tnxScene_api {
public:
    LiveScene();
    ~LiveScene() override;
    LiveScene(const LiveScene&) = delete;
    LiveScene& operator=(const LiveScene&) = delete;

    // host must be "localhost" or "127.0.0.1"; option is not used here.
    bool connectLive(const char* host, int port, int option) override;
    // Ends the scene with the end frame and waits until the instance has read
    // and saved it. False when a send failed, or the instance did not answer
    // that it took the scene whole.
    bool disconnectLive() override;
    bool reservedOp4() override { return false; }

    void reservedOp1() override;
    bool beginGroup(const char* name, bool placed) override;
    void endGroup() override;
    bool beginObject(const char* name, bool placed) override;
    void endObject() override;
    bool beginGeometry(const char* kind) override;
    void endGeometry() override;
    bool beginAnimation(const char* kind, const char* name) override;
    int endAnimation() override;
    bool beginLoad(const char* module) override;
    void endLoad() override;
    bool beginOptions() override;
    void endOptions() override;
    bool beginCamera(const char* name) override;
    void endCamera() override;
    bool beginImage() override;
    void endImage() override;
    bool beginOutput(const char* first, const char* second, const char* third) override;
    void endOutput() override;
    bool beginLight(const char* name) override;
    void endLight() override;
    bool beginAccel(const char* name) override;
    void endAccel() override;
    void transform(const double* matrix) override;
    void setTransform(const double* matrix) override;
    void scale(const double& x, const double& y, const double& z) override;
    void rotate(const double& x, const double& y, const double& z) override;
    void translate(const double& x, const double& y, const double& z) override;
    bool beginMatrix(const char* name) override;
    void endMatrix() override;
    bool beginMaterial(const char* name, bool placed) override;
    bool useMaterial(const char* name) override;
    void endMaterial() override;
    void assignShaderText(int role, TextBlob* blob) override;
    void assignShaderId(int role, int id) override;
    bool beginShader(const char* name, const char* type) override;
    bool beginShaderWithId(const char* type, int id) override;
    void endShader() override;
    TextBlob* shaderText() override;
    void pushShaderText() override;
    void popShaderText() override;
    bool setParameter(const char* name, unsigned kind, const void* value) override;
    bool linkShaderId(const char* name, int id) override;
    bool linkShaderText(const char* name, TextBlob* blob) override;
    bool beginArray(const char* name) override;
    void endArray() override;
    void addArrayElement(unsigned kind, const void* value) override;
    int reservedQuery51() override;
    int reservedQuery52() override;
    int reservedQuery53() override;
    void setAttribute(const char* name, const char* value) override;
    void printText(const char* format, ...) override
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void setWriteOptions(unsigned options) override;
    void setVersion(int version) override;
    void reservedOp58() override;
    void reportProgress(const char* text, float fraction) override;
    void setIcon(const unsigned char* bytes, int length) override;
    void binaryValue(const char* name, const unsigned char* bytes, int length) override;
    // The link's scene id; kept, not sent.
    void setId(unsigned id) override;
    void setFlags(unsigned flags) override;
    bool reservedOp64() override;
    bool requestRender() override;
    void printMessage(const char* text) override;
    void printError(const char* text) override;

    unsigned sceneId() const { return id; }
    bool connected() const { return writer != nullptr; }

private:
    // A stream whose bytes go out as frames through sendFrames; false when
    // none could be made.
    bool openStream();
    // Closes the stream; every byte written has been through sendFrames.
    void closeStream();
    // Closes stream and socket without sending anything more.
    void dropLink();
#ifndef _WIN32
    static ssize_t streamWrite(void* cookie, const char* data, size_t length);
#endif
    bool sendFrames(const char* data, size_t length);

    int socket = -1;
    std::atomic<bool> sendFailed{false};  // set by the forwarder thread on Windows
    FILE* stream = nullptr;               // writes to socket; owned
#ifdef _WIN32
    // Windows has no custom streams: the writer writes into a pipe whose
    // other end a thread reads and sends.
    int pipeRead = -1;
    std::thread forwarder;
#endif
    std::unique_ptr<tnxScene_api_file> writer;
    std::unique_ptr<SendPace> pace;  // of the current link
    unsigned id = 0;
};

}  // namespace zelvane_sim
