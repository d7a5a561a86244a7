// A scripted live library for tests. The same classes are built into the
// module "fake_live/tnxzelvanelive6_64.so" (fake_live/fake_live_library.cpp)
// and seen by the tests, which load the module through the real loader and
// then script and inspect it through the pointers the loader hands out.
//
// Environment read by the module's entry, for failures before a test can
// script anything:
//   FAKE_LIVE_ENTRY_NULL=1  the entry returns null
//   FAKE_LIVE_NO_SCENE=1    the root's sceneApi returns null
//   FAKE_LIVE_NO_QUERY=1    the root's queryApi returns null
//   FAKE_LIVE_JOURNAL=path  disconnectLive and the root's destruction append
//                           "disconnect" and "destroy" lines to that file, so
//                           a test can see what happened after the unload
#pragma once

#include "live_library_api.h"

#include <cstdint>
#include <cstdio>
#include "platform/environment.h"
#include "platform/files.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fakelive {

inline void journal(const char* line)
{
    std::string path;
    if (!platform::environmentValue("FAKE_LIVE_JOURNAL", path))
        return;
    if (FILE* file = platform::openFile(path, "ab")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

// Answers the query interface from a script.
class FakeQuery : public LiveQueryApi {
public:
    virtual ~FakeQuery() = default;

    // Successive answers of listInstances; the last one repeats. An entry
    // "<null>" answers null.
    std::vector<std::string> lists;
    // Status text per process id; a process without one opens but answers
    // null; processes in refused do not open.
    std::map<int64_t, std::string> statuses;
    std::set<int64_t> refused;

    int listCalls = 0;
    std::vector<int64_t> opened;
    int closeCalls = 0;

    const char* listInstances() override
    {
        ++listCalls;
        if (lists.empty())
            return nullptr;
        size_t index =
            static_cast<size_t>(listCalls - 1) < lists.size() ? static_cast<size_t>(listCalls - 1) : lists.size() - 1;
        answer = lists[index];
        return answer == "<null>" ? nullptr : answer.c_str();
    }
    bool openInstance(int64_t processId) override
    {
        opened.push_back(processId);
        if (refused.count(processId))
            return false;
        current = processId;
        return true;
    }
    bool reservedQueryOp2() override { return false; }
    bool closeInstance() override
    {
        ++closeCalls;
        current = 0;
        return true;
    }
    bool reservedQueryOp4() override { return false; }
    bool reservedQueryOp5() override { return false; }
    const char* instanceStatus() override
    {
        auto it = statuses.find(current);
        if (it == statuses.end())
            return nullptr;
        answer = it->second;
        return answer.c_str();
    }

private:
    int64_t current = 0;
    std::string answer;
};

struct ConnectCall {
    std::string host;
    int port;
    int option;
};

// A live scene that records the link calls and accepts chosen ports.
class FakeScene : public tnxScene_api {
public:
    std::set<int> acceptedPorts;
    std::vector<ConnectCall> connects;
    std::vector<unsigned> ids;
    int disconnects = 0;
    bool linked = false;
    bool disconnectAnswer = true;  // what disconnectLive says: the scene arrived whole

    bool connectLive(const char* host, int port, int option) override
    {
        connects.push_back({host ? host : "", port, option});
        linked = acceptedPorts.count(port) != 0;
        return linked;
    }
    bool disconnectLive() override
    {
        journal("disconnect");
        ++disconnects;
        linked = false;
        return disconnectAnswer;
    }
    void setId(unsigned id) override { ids.push_back(id); }

    void reservedOp1() override {}
    bool beginGroup(const char*, bool) override { return linked; }
    void endGroup() override {}
    bool beginObject(const char*, bool) override { return linked; }
    void endObject() override {}
    bool beginGeometry(const char*) override { return linked; }
    void endGeometry() override {}
    bool beginAnimation(const char*, const char*) override { return linked; }
    int endAnimation() override { return 0; }
    bool beginLoad(const char*) override { return linked; }
    void endLoad() override {}
    bool beginOptions() override { return linked; }
    void endOptions() override {}
    bool beginCamera(const char*) override { return linked; }
    void endCamera() override {}
    bool beginImage() override { return linked; }
    void endImage() override {}
    bool beginOutput(const char*, const char*, const char*) override { return linked; }
    void endOutput() override {}
    bool beginLight(const char*) override { return linked; }
    void endLight() override {}
    bool beginAccel(const char*) override { return linked; }
    void endAccel() override {}
    void transform(const double*) override {}
    void setTransform(const double*) override {}
    void scale(const double&, const double&, const double&) override {}
    void rotate(const double&, const double&, const double&) override {}
    void translate(const double&, const double&, const double&) override {}
    bool beginMatrix(const char*) override { return linked; }
    void endMatrix() override {}
    bool beginMaterial(const char*, bool) override { return linked; }
    bool useMaterial(const char*) override { return linked; }
    void endMaterial() override {}
    void assignShaderText(int, TextBlob*) override {}
    void assignShaderId(int, int) override {}
    bool beginShader(const char*, const char*) override { return linked; }
    bool beginShaderWithId(const char*, int) override { return linked; }
    void endShader() override {}
    TextBlob* shaderText() override { return nullptr; }
    void pushShaderText() override {}
    void popShaderText() override {}
    bool setParameter(const char*, unsigned, const void*) override { return linked; }
    bool linkShaderId(const char*, int) override { return linked; }
    bool linkShaderText(const char*, TextBlob*) override { return linked; }
    bool beginArray(const char*) override { return linked; }
    void endArray() override {}
    void addArrayElement(unsigned, const void*) override {}
    int reservedQuery51() override { return 0; }
    int reservedQuery52() override { return 0; }
    int reservedQuery53() override { return 0; }
    void setAttribute(const char*, const char*) override {}
    void printText(const char*, ...) override {}
    void setWriteOptions(unsigned) override {}
    void setVersion(int) override {}
    void reservedOp58() override {}
    void reportProgress(const char*, float) override {}
    void setIcon(const unsigned char*, int) override {}
    void binaryValue(const char*, const unsigned char*, int) override {}
    void setFlags(unsigned) override {}
    bool reservedOp64() override { return false; }
    bool requestRender() override { return false; }
    void printMessage(const char*) override {}
    void printError(const char*) override {}
};

class FakeRoot : public LiveLibraryRoot {
public:
    FakeRoot(bool noScene, bool noQuery) : noScene(noScene), noQuery(noQuery) {}
    ~FakeRoot() override { journal("destroy"); }
    tnxScene_api* sceneApi() override { return noScene ? nullptr : &scene; }
    LiveQueryApi* queryApi() override { return noQuery ? nullptr : &query; }

    FakeScene scene;
    FakeQuery query;

private:
    bool noScene;
    bool noQuery;
};

}  // namespace fakelive
