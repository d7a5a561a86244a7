// The scene-file source: opens the scene file (or standard output for "-")
// when it is built, owns the scene-file writer on it, writes the file's
// header lines and closes the file at the end.
#pragma once

#include "LightFactory.h"

#include <cstdio>
#include <string>

class tnxScene_api_file;

namespace tnx {

// Opens a file named by UTF-8 text (wide-name open on Windows); null when it
// does not open, with errno set.
FILE* openUtf8File(const std::string& name, const char* mode);

class LightFileFactory : public LightFactory {
public:
    // fileName is UTF-8 text; "-" names standard output, after which whatever
    // the process prints to standard output goes to standard error instead.
    // Throws std::runtime_error when the file cannot be opened.
    explicit LightFileFactory(const std::string& fileName);

    // Writes into a stream already open for writing (binary); fileName is
    // the name its messages give the file. Takes the stream over once built;
    // when it throws (std::runtime_error for a null stream, as when the file
    // cannot be opened) the stream stays the caller's.
    LightFileFactory(FILE* stream, const std::string& fileName);

    // Closes a scene that is still open. Never throws: a failed close is
    // reported on standard error only. Call closeScene first to learn of it.
    ~LightFileFactory() override;

    LightFileFactory(const LightFileFactory&) = delete;
    LightFileFactory& operator=(const LightFileFactory&) = delete;

    // The writer, until the scene is closed; null afterwards.
    tnxScene_api* openScene() override;
    void writePreamble(tnxSceneapi_oo& client) override;
    // Deletes the writer and closes the file. Throws std::runtime_error
    // ("could not close file") when a write or the close failed; a second
    // call does nothing.
    void closeScene() override;

private:
    // Buffers the stream and builds the writer on it; the stream is this
    // source's only once that succeeded.
    void startWriting(FILE* stream);

    tnxScene_api_file* writer;
    FILE* file;
};

}  // namespace tnx
