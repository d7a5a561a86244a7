// Test doubles for the scene client and the scene nodes: a scene interface
// that records every call as one line of text, and a scene source around it.
#pragma once

#include "LightFactory.h"
#include "LightNode.h"
#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace client_fakes {

// Records each call as "operation arguments"; parameter values are decoded by
// their kind, so a wrong kind or a wrong value shows in the line.
class RecordingScene : public tnxScene_api {
public:
    // One line per call, in call order; RecordingFactory appends its own calls here too, and
    // RecordingClient::emitted clears it before each node.
    std::vector<std::string> calls;
    // Also read by setParameter and by every call that goes through begin, including useMaterial,
    // the link calls and requestRender.
    bool refuseBlocks = false;  // begin operations answer false

    // A blob stands for a capture; its number is its order of creation.
    TextBlob* blob(size_t index) { return reinterpret_cast<TextBlob*>(blobs.at(index).get()); }

    void reservedOp1() override { log("reservedOp1"); }
    // The flag shows as the word "placed" or "defined" at the end of the line.
    bool beginGroup(const char* name, bool placed) override
    {
        return begin("beginGroup " + text(name) + (placed ? " placed" : " defined"));
    }
    void endGroup() override { log("endGroup"); }
    // The flag is not recorded, so two calls that differ only there give the same line.
    bool beginObject(const char* name, bool) override { return begin("beginObject " + text(name)); }
    void endObject() override { log("endObject"); }
    bool beginGeometry(const char* kind) override { return begin("beginGeometry " + text(kind)); }
    void endGeometry() override { log("endGeometry"); }
    bool beginAnimation(const char* kind, const char* name) override
    {
        return begin("beginAnimation " + text(kind) + " " + text(name));
    }
    // Always reports 0 after recording.
    int endAnimation() override
    {
        log("endAnimation");
        return 0;
    }
    bool beginLoad(const char* module) override { return begin("beginLoad " + text(module)); }
    void endLoad() override { log("endLoad"); }
    bool beginOptions() override { return begin("beginOptions"); }
    void endOptions() override { log("endOptions"); }
    bool beginCamera(const char* name) override { return begin("beginCamera " + text(name)); }
    void endCamera() override { log("endCamera"); }
    bool beginImage() override { return begin("beginImage"); }
    void endImage() override { log("endImage"); }
    // None of the three texts are recorded, only the operation.
    bool beginOutput(const char*, const char*, const char*) override { return begin("beginOutput"); }
    void endOutput() override { log("endOutput"); }
    bool beginLight(const char* name) override { return begin("beginLight " + text(name)); }
    void endLight() override { log("endLight"); }
    bool beginAccel(const char* name) override { return begin("beginAccel " + text(name)); }
    void endAccel() override { log("endAccel"); }
    // Sixteen doubles printed with "%.17g", enough digits that each value reads back exactly, so a
    // changed matrix element shows.
    void transform(const double* m) override { log("transform " + doubles(m, 16)); }
    void setTransform(const double* m) override { log("setTransform " + doubles(m, 16)); }
    // Only the operation is recorded; the three components are not.
    void scale(const double&, const double&, const double&) override { log("scale"); }
    void rotate(const double&, const double&, const double&) override { log("rotate"); }
    void translate(const double&, const double&, const double&) override { log("translate"); }
    bool beginMatrix(const char* name) override { return begin("beginMatrix " + text(name)); }
    void endMatrix() override { log("endMatrix"); }
    bool beginMaterial(const char* name, bool) override { return begin("beginMaterial " + text(name)); }
    bool useMaterial(const char* name) override { return begin("useMaterial " + text(name)); }
    void endMaterial() override { log("endMaterial"); }
    // The blob shows as "blobN", N being its creation index, so a test can tell which capture was
    // assigned.
    void assignShaderText(int role, TextBlob* b) override
    {
        log("assignShaderText " + std::to_string(role) + " " + blobName(b));
    }
    void assignShaderId(int role, int id) override
    {
        log("assignShaderId " + std::to_string(role) + " " + std::to_string(id));
    }
    bool beginShader(const char* name, const char* type) override
    {
        // Only an unnamed shader creates a capture: its handle stores the next index (0 for the
        // first) and becomes current, which later shaderText calls return; named shaders leave
        // current alone.
        if (!name) {
            blobs.push_back(std::make_unique<int>(static_cast<int>(blobs.size())));
            current = blobs.back().get();
        }
        return begin("beginShader " + text(name) + " " + text(type));
    }
    bool beginShaderWithId(const char* type, int id) override
    {
        return begin("beginShaderWithId " + text(type) + " " + std::to_string(id));
    }
    void endShader() override { log("endShader"); }
    // Returns the handle of the last unnamed shader, or null when none has begun yet.
    TextBlob* shaderText() override
    {
        log("shaderText");
        return reinterpret_cast<TextBlob*>(current);
    }
    void pushShaderText() override { log("pushShaderText"); }
    void popShaderText() override { log("popShaderText"); }
    // The value is decoded by kind, so a mismatch between kind and data shows in the line; the
    // answer follows refuseBlocks like the begin calls.
    bool setParameter(const char* name, unsigned kind, const void* value) override
    {
        log("setParameter " + text(name) + " " + std::to_string(kind) + " " + decode(kind, value));
        return !refuseBlocks;
    }
    // The id and blob arguments are not recorded.
    bool linkShaderId(const char* name, int) override { return begin("linkShaderId " + text(name)); }
    bool linkShaderText(const char* name, TextBlob*) override { return begin("linkShaderText " + text(name)); }
    bool beginArray(const char* name) override { return begin("beginArray " + text(name)); }
    void endArray() override { log("endArray"); }
    void addArrayElement(unsigned kind, const void* value) override
    {
        log("addArrayElement " + std::to_string(kind) + " " + decode(kind, value));
    }
    // Reserved queries answer 0 without being recorded.
    int reservedQuery51() override { return 0; }
    int reservedQuery52() override { return 0; }
    int reservedQuery53() override { return 0; }
    void setAttribute(const char* name, const char* value) override
    {
        log("setAttribute " + text(name) + " " + text(value));
    }
    // Only the format string is recorded; the variadic arguments are never read.
    void printText(const char* format, ...) override { log("printText " + text(format)); }
    void setWriteOptions(unsigned options) override { log("setWriteOptions " + std::to_string(options)); }
    void setVersion(int version) override { log("setVersion " + std::to_string(version)); }
    void reservedOp58() override { log("reservedOp58"); }
    void reportProgress(const char* t, float fraction) override
    {
        log("reportProgress " + text(t) + " " + number("%g", fraction));
    }
    void setIcon(const unsigned char*, int) override { log("setIcon"); }
    void binaryValue(const char* name, const unsigned char*, int) override { log("binaryValue " + text(name)); }
    void setId(unsigned id) override { log("setId " + std::to_string(id)); }
    void setFlags(unsigned flags) override { log("setFlags " + std::to_string(flags)); }
    bool reservedOp64() override { return false; }
    bool requestRender() override { return begin("requestRender"); }
    void printMessage(const char* t) override { log("printMessage " + text(t)); }
    void printError(const char* t) override { log("printError " + text(t)); }

private:
    void log(const std::string& line) { calls.push_back(line); }
    // Records the line, then answers false while refuseBlocks is set, so a test can make every
    // opening call fail.
    bool begin(const std::string& line)
    {
        log(line);
        return !refuseBlocks;
    }
    // Null shows as "(null)", apart from an empty text, which leaves nothing after the space.
    static std::string text(const char* t) { return t ? t : "(null)"; }
    template <typename T>
    static std::string number(const char* format, T value)
    {
        char buffer[64];
        snprintf(buffer, sizeof buffer, format, value);
        return buffer;
    }
    // Parts are separated by single spaces with none leading; no parts give an empty text.
    static std::string join(const std::vector<std::string>& parts)
    {
        std::string out;
        for (const std::string& part : parts) {
            out += (out.empty() ? "" : " ") + part;
        }
        return out;
    }
    // "%.9g" gives every float enough digits to read back exactly.
    static std::string floats(const float* v, int n)
    {
        std::vector<std::string> parts;
        for (int i = 0; i < n; ++i)
            parts.push_back(number("%.9g", static_cast<double>(v[i])));
        return join(parts);
    }
    static std::string doubles(const double* v, int n)
    {
        std::vector<std::string> parts;
        for (int i = 0; i < n; ++i)
            parts.push_back(number("%.17g", v[i]));
        return join(parts);
    }
    static std::string ints(const int32_t* v, int n)
    {
        std::vector<std::string> parts;
        for (int i = 0; i < n; ++i)
            parts.push_back(std::to_string(v[i]));
        return join(parts);
    }
    // A handle not made by beginShader shows as "foreign-blob" and a null one as "null-blob", so a
    // wrong handle is visible in the line.
    std::string blobName(TextBlob* b) const
    {
        for (size_t i = 0; i < blobs.size(); ++i) {
            if (reinterpret_cast<TextBlob*>(blobs[i].get()) == b)
                return "blob" + std::to_string(i);
        }
        return b ? "foreign-blob" : "null-blob";
    }
    // n counts elements, and kind fixes what one element is: kind 5 with n = 2 prints six doubles,
    // kind 9 sixteen doubles per element. Kinds 10 and 15 ignore n, 0x10000 reads one blob handle,
    // and an unknown kind prints "?".
    std::string scalar(unsigned kind, const void* value, int n) const
    {
        switch (kind) {
        case 1:
            return floats(static_cast<const float*>(value), 3 * n);
        case 3:
            return floats(static_cast<const float*>(value), n);
        case 4:
            return doubles(static_cast<const double*>(value), n);
        case 5:
            return doubles(static_cast<const double*>(value), 3 * n);
        case 6:
        case 7:
            return ints(static_cast<const int32_t*>(value), n);
        case 9:
            return doubles(static_cast<const double*>(value), 16 * n);
        case 10:
            return text(static_cast<const char*>(value));
        case 15:
            return floats(static_cast<const float*>(value), 4);
        case 0x10000:
            return blobName(*static_cast<TextBlob* const*>(value));
        default:
            return "?";
        }
    }
    std::string decode(unsigned kind, const void* value) const
    {
        // Bit 0x8000 marks an array: value is then an ArrayValue and the element kind is the rest
        // of the bits. Kind 0x8003 with count 2 holding 1 and 2 gives "[2: 1 2]"; count 0 gives
        // "[0:]".
        if (kind & 0x8000) {
            const ArrayValue* array = static_cast<const ArrayValue*>(value);
            std::string items = array->count > 0 ? scalar(kind & ~0x8000u, array->data, array->count) : "";
            return "[" + std::to_string(array->count) + ":" + (items.empty() ? "" : " ") + items + "]";
        }
        return scalar(kind, value, 1);
    }

    // Each handle is a heap int holding its own index; only its address is handed out as a
    // TextBlob, and it stays fixed while the vector grows.
    std::vector<std::unique_ptr<int>> blobs;
    int* current = nullptr;
};

// A scene source around a given interface (or none); logs its own calls
// into the interface's record so that the order of both shows in one list.
class RecordingFactory : public tnx::LightFactory {
public:
    // scene may be null; the factory does not own it.
    explicit RecordingFactory(RecordingScene* scene) : scene(scene) {}
    tnxScene_api* openScene() override
    {
        record("openScene");
        return scene;
    }
    void writePreamble(tnx::tnxSceneapi_oo&) override
    {
        record("writePreamble");
        // Counts preambles so a test can check how often one was written.
        ++preambles;
    }
    void closeScene() override { record("closeScene"); }

    int preambles = 0;
    std::vector<std::string> ownCalls;  // when there is no scene to log into

private:
    // Every call goes into ownCalls, and also into the scene's list when there is one, so the
    // factory's calls interleave with the scene's in the order they happened.
    void record(const std::string& line)
    {
        ownCalls.push_back(line);
        if (scene)
            scene->calls.push_back(line);
    }
    RecordingScene* scene;
};

// A scene client on a recording scene, for the calls a node makes when the
// client writes it.
class RecordingClient {
public:
    // Members are built in declaration order, so the scene exists before the factory takes its
    // address and the factory before the client takes it.
    RecordingScene scene;
    RecordingFactory factory{&scene};
    tnx::tnxSceneapi_oo client{factory};

    // Returns only the calls made while this node was added, factory calls included, since the
    // list is cleared first.
    std::vector<std::string> emitted(tnx::LightNode& node)
    {
        scene.calls.clear();
        client.addNode(&node);
        return scene.calls;
    }
};

}  // namespace client_fakes
