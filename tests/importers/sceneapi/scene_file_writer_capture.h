// A scene-file writer on a temporary file, with the bytes it wrote.
#pragma once

#include "tnxScene_api_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class WriterCapture {
public:
    explicit WriterCapture(bool binaryArrays = false) : file_(std::tmpfile())
    {
        if (!file_)
            throw std::runtime_error("tmpfile failed");
        writer.reset(new tnxScene_api_file(file_, binaryArrays));
    }
    ~WriterCapture()
    {
        writer.reset();
        std::fclose(file_);
    }

    // Everything written so far.
    std::string all()
    {
        std::fflush(file_);
        const long end = std::ftell(file_);
        std::string bytes(size_t(end), '\0');
        std::rewind(file_);
        if (end > 0 && std::fread(&bytes[0], 1, bytes.size(), file_) != bytes.size())
            throw std::runtime_error("short read");
        std::fseek(file_, 0, SEEK_END);
        return bytes;
    }

    // What was written since the previous take.
    std::string take()
    {
        std::string bytes = all();
        std::string fresh = bytes.substr(taken_);
        taken_ = bytes.size();
        return fresh;
    }

    // Writes with indentation on and the given binary-block setting.
    void indentOn(bool binary = false) { writer->setWriteOptions(binary ? WriteOptions::kBinaryArrays : 0u); }

    std::unique_ptr<tnxScene_api_file> writer;

private:
    FILE* file_;
    size_t taken_ = 0;
};

// Little-endian bytes of values, as a binary block carries them.
template <typename T>
std::string leBytes(const std::vector<T>& values)
{
    std::string out;
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "words or double words");
    for (const T& v : values) {
        uint64_t bits = 0;
        if (sizeof(T) == 4) {
            uint32_t word;
            std::memcpy(&word, &v, 4);
            bits = word;
        } else {
            std::memcpy(&bits, &v, 8);
        }
        for (size_t i = 0; i < sizeof(T); ++i)
            out.push_back(char((bits >> (8 * i)) & 0xff));
    }
    return out;
}

inline std::string leWord(uint32_t word) { return leBytes(std::vector<uint32_t>{word}); }

// The bytes a captured shader text holds.
inline std::string blobBytes(const TextBlob* blob) { return std::string(blob->text, size_t(blob->length)); }

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
