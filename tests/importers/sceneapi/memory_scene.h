// A scene source whose scene-file writer writes into memory, for checking
// the exact bytes that nodes and the client produce through the real writer.
#pragma once

#include "LightFactory.h"
#include "tnxScene_api_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace client_fakes {

class MemoryScene : public tnx::LightFactory {
public:
    MemoryScene() : file(open_memstream(&buffer, &size)), writer(new tnxScene_api_file(file, true)) {}
    ~MemoryScene() override {
        delete writer;
        fclose(file);
        free(buffer);
    }
    MemoryScene(const MemoryScene&) = delete;
    MemoryScene& operator=(const MemoryScene&) = delete;

    tnxScene_api* openScene() override { return writer; }
    void writePreamble(tnx::tnxSceneapi_oo&) override {}
    void closeScene() override {}

    // Everything written so far.
    std::string bytes() {
        fflush(file);
        return std::string(buffer, size);
    }
    // Forgets what was written so far for since().
    void mark() { marked = bytes().size(); }
    std::string since() { return bytes().substr(marked); }

private:
    char* buffer = nullptr;
    size_t size = 0;
    size_t marked = 0;
    FILE* file;
    tnxScene_api_file* writer;
};

}  // namespace client_fakes
