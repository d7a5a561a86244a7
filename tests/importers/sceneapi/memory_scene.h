// A scene source whose scene-file writer writes into memory, for checking
// the exact bytes that nodes and the client produce through the real writer.
#pragma once

#include "LightFactory.h"
#include "platform/memory_stream.h"
#include "tnxScene_api_file.h"

#include <cstdio>
#include <string>

namespace client_fakes {

class MemoryScene : public tnx::LightFactory {
public:
    MemoryScene() : writer(new tnxScene_api_file(stream.file(), true)) {}
    ~MemoryScene() override { delete writer; }
    MemoryScene(const MemoryScene&) = delete;
    MemoryScene& operator=(const MemoryScene&) = delete;

    tnxScene_api* openScene() override { return writer; }
    void writePreamble(tnx::tnxSceneapi_oo&) override {}
    void closeScene() override {}

    // Everything written so far.
    std::string bytes() { return stream.contents(); }
    // Forgets what was written so far for since().
    void mark() { marked = bytes().size(); }
    std::string since() { return bytes().substr(marked); }

private:
    size_t marked = 0;
    platform::MemoryStream stream;
    tnxScene_api_file* writer;
};

}  // namespace client_fakes
