#include "LightFileFactory.h"

#include "checked_close.h"
#include "platform/files.h"
#include "tnxScene_api_file.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tnx {

namespace {

// Takes over standard output for the scene: returns a binary stream on a
// duplicate of it and points the process's standard output at standard
// error, so later prints cannot mix with the scene. Null when it fails.
FILE* takeOverStandardOutput() {
    // What was printed before belongs on the real standard output.
    fflush(stdout);
#ifdef _WIN32
    const int duplicate = _dup(_fileno(stdout));
    if (duplicate < 0) {
        return nullptr;
    }
    FILE* stream = _fdopen(duplicate, "wb");
    if (!stream) {
        const int error = errno;
        _close(duplicate);
        errno = error;
        return nullptr;
    }
    _dup2(_fileno(stderr), _fileno(stdout));
    _setmode(_fileno(stream), _O_BINARY);
#else
    // Not inherited by processes started later, like every file we open.
    const int duplicate = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        return nullptr;
    }
    FILE* stream = fdopen(duplicate, "wb");
    if (!stream) {
        const int error = errno;
        close(duplicate);
        errno = error;
        return nullptr;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
#endif
    return stream;
}

}  // namespace

FILE* openUtf8File(const std::string& name, const char* mode) {
    return platform::openFile(name, mode);
}

LightFileFactory::LightFileFactory(const std::string& fileName) : writer(nullptr), file(nullptr) {
    if (fileName == "-") {
        file = takeOverStandardOutput();
    } else {
        // Binary, for writing and reading; an existing file is emptied.
        file = openUtf8File(fileName, "wb+");
    }
    if (!file) {
        perror("opening file");
        throw std::runtime_error("could not open file: \"" + fileName + "\"");
    }
    try {
        writer = new tnxScene_api_file(file, true);
    } catch (...) {
        fclose(file);
        file = nullptr;
        throw;
    }
}

LightFileFactory::~LightFileFactory() {
    // An exception leaving a destructor would end the host process; the
    // failure has been printed on standard error by closeScene.
    try {
        closeScene();
    } catch (...) {
    }
}

tnxScene_api* LightFileFactory::openScene() {
    return writer;
}

void LightFileFactory::writePreamble(tnxSceneapi_oo&) {
    if (!writer) {
        return;
    }
    writer->printText("//---tarnix:dal:%d---\n", 7);
    writer->printText("//---import:dal:%d---\n", 1);
    writer->printText("//---id:%d---\n", 1);
    writer->printText("%s", "// This is a Zelvane scene file\n\n");
}

void LightFileFactory::closeScene() {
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
