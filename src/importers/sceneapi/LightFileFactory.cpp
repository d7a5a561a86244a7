#include "LightFileFactory.h"

#include "checked_close.h"
#include "platform/files.h"
#include "tnxScene_api_file.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace tnx {

namespace {

constexpr std::size_t kStreamBufferSize = 65536;

}  // namespace

FILE* openUtf8File(const std::string& name, const char* mode) { return platform::openFile(name, mode); }

LightFileFactory::LightFileFactory(const std::string& fileName) : writer(nullptr), file(nullptr)
{
    FILE* opened = nullptr;
    if (fileName == "-") {
        opened = platform::takeOverStandardOutput();
    } else {
        // Binary, for writing and reading; an existing file is emptied.
        opened = openUtf8File(fileName, "wb+");
    }
    if (!opened) {
        perror("opening file");
        throw std::runtime_error("could not open file: \"" + fileName + "\"");
    }
    try {
        startWriting(opened);
    } catch (...) {
        fclose(opened);
        throw;
    }
}

LightFileFactory::LightFileFactory(FILE* stream, const std::string& fileName) : writer(nullptr), file(nullptr)
{
    if (!stream) {
        throw std::runtime_error("could not open file: \"" + fileName + "\"");
    }
    startWriting(stream);
}

void LightFileFactory::startWriting(FILE* stream)
{
    // A stream buffer of 64 KiB rather than the block size: the writer hands
    // on one statement at a time, and a scene of millions of triangles
    // would otherwise cost a system call every few kilobytes.
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBufferSize);
    writer = new tnxScene_api_file(stream, true);
    file = stream;
}

LightFileFactory::~LightFileFactory()
{
    // An exception leaving a destructor would end the host process; the
    // failure has been printed on standard error by closeScene.
    try {
        closeScene();
    } catch (...) {
    }
}

tnxScene_api* LightFileFactory::openScene() { return writer; }

void LightFileFactory::writePreamble(tnxSceneapi_oo&)
{
    if (!writer) {
        return;
    }
    writer->printText("//---tarnix:dal:%d---\n", 7);
    writer->printText("//---import:dal:%d---\n", 1);
    writer->printText("//---id:%d---\n", 1);
    writer->printText("%s", "// This is a Zelvane scene file\n\n");
}

void LightFileFactory::closeScene()
{
    // The writer never closes the stream; deleting it restores the locale.
    delete writer;
    writer = nullptr;
    if (!file) {
        return;
    }
    FILE* stream = file;
    file = nullptr;
    const int error = closeChecked(stream);
    if (error != 0) {
        errno = error;
        perror("closing file");
        throw std::runtime_error("could not close file");
    }
}

}  // namespace tnx
