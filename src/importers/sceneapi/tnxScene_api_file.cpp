// Construction, destruction and the encoding layer of the scene-file writer:
// indented and raw text, quoting, hex blobs, values and binary blocks.
#include "tnxScene_api_file.h"

#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

// Binary blocks are little-endian and the payload goes out straight from the
// caller's memory, which is only right on a little-endian host.
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the scene-file writer needs a little-endian host");
#elif !defined(_WIN32)
#error "cannot tell the byte order of this host"
#endif

namespace {

constexpr double kLargestFloat = 3.4028234663852886e38;

// Pieces at least this long (a binary block's payload) are written directly
// rather than copied into the line buffer first.
constexpr size_t kDirectPiece = 4096;

// NaN and values at or beyond the float range are written as -1 in the
// float forms that substitute.
bool outsideFloatRange(double value) { return std::isnan(value) || value >= kLargestFloat || value <= -kLargestFloat; }

template <typename T>
T readValue(const void* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

double readFloat(const unsigned char* at, int index) { return double(readValue<float>(at + index * sizeof(float))); }

// Numbers separated by single blanks, as "%g %g ..." or "%d %d ..." write them.
template <typename T, typename Format>
size_t numbersText(char* out, const T* values, int count, Format format)
{
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out[used++] = ' ';
        used += format(out + used, values[i]);
    }
    return used;
}

size_t intText(char* out, int32_t value) { return size_t(std::to_chars(out, out + kNumberTextSize, value).ptr - out); }

}  // namespace

tnxScene_api_file::tnxScene_api_file(FILE* file_, bool binaryArrays_)
    : capturing(false), currentBlob(nullptr), file(file_), depth(0), elementCount(0), bareNames(false),
      openTopBlock(kNoTopBlock), binaryArrays(binaryArrays_), elementTag('f'), writeOptions(WriteOptions::kInitial),
      formatBuffer(nullptr), lineBuffer(nullptr), lineUsed(0), statementDepth(0), savedLocale(nullptr)
{
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) {
        savedLocale = new char[std::strlen(current) + 1];
        std::strcpy(savedLocale, current);
    }
    std::setlocale(LC_NUMERIC, "C");
    try {
        blobList.push(nullptr);
        formatBuffer = new char[kBufferSize];
        lineBuffer = new char[kBufferSize];
    } catch (...) {
        // A writer that could not be built must not leave the locale switched.
        delete[] formatBuffer;
        if (savedLocale)
            std::setlocale(LC_NUMERIC, savedLocale);
        delete[] savedLocale;
        throw;
    }
}

tnxScene_api_file::~tnxScene_api_file()
{
    // Text still pending after a statement that threw goes out now.
    try {
        flushLine();
    } catch (...) {
    }
    delete[] formatBuffer;
    delete[] lineBuffer;
    if (savedLocale) {
        std::setlocale(LC_NUMERIC, savedLocale);
        delete[] savedLocale;
    }
    while (TextBlob* blob = blobList.pop())
        delete blob;
}

int tnxScene_api_file::indentation() const
{
    if ((writeOptions & WriteOptions::kNoIndent) != 0 || depth <= 0)
        return 0;
    return depth;
}

tnxScene_api_file::Statement::Statement(tnxScene_api_file& writer)
    : writer_(writer), exceptions_(std::uncaught_exceptions())
{
    ++writer_.statementDepth;
}

// A statement left by an exception keeps its pending text: it goes out,
// in order, with the next write.
tnxScene_api_file::Statement::~Statement() noexcept(false)
{
    if (--writer_.statementDepth == 0 && std::uncaught_exceptions() == exceptions_)
        writer_.flushLine();
}

// Sends text to the sink: the current blob while capturing, else the file.
void tnxScene_api_file::sendText(const char* text, size_t length)
{
    if (capturing) {
        if (currentBlob)
            currentBlob->appendText(text, length);
    } else {
        std::fwrite(text, 1, length, file);
    }
}

// Sends the pending text of lineBuffer to the sink.
void tnxScene_api_file::flushLine()
{
    const size_t used = lineUsed;
    if (used == 0)
        return;
    lineUsed = 0;
    sendText(lineBuffer, used);
}

void tnxScene_api_file::pieceDone()
{
    if (statementDepth == 0)
        flushLine();
}

// Appends bytes to the pending text; bytes that do not fit the room left,
// or are large enough to need no gathering, send the pending text on and go
// to the sink directly.
void tnxScene_api_file::appendPiece(const void* bytes, size_t length)
{
    if (length == 0)
        return;  // an empty block may come without storage
    if (length > kBufferSize - lineUsed || length >= kDirectPiece) {
        flushLine();
        sendText(static_cast<const char*>(bytes), length);
        return;
    }
    std::memcpy(lineBuffer + lineUsed, bytes, length);
    lineUsed += length;
}

void tnxScene_api_file::appendBlanks(size_t count)
{
    while (count > 0) {
        if (lineUsed == kBufferSize)
            flushLine();
        const size_t step = std::min(count, kBufferSize - lineUsed);
        std::memset(lineBuffer + lineUsed, ' ', step);
        lineUsed += step;
        count -= step;
    }
}

// Appends text to the pending text with the indentation at its start and
// after every inner newline. A full buffer is sent on and filling goes on
// from its start: nothing is cut.
void tnxScene_api_file::emitIndented(const char* text, size_t length)
{
    const size_t blanks = size_t(indentation());
    auto copy = [&](const char* from, size_t count) {
        while (count > 0) {
            if (lineUsed == kBufferSize)
                flushLine();
            const size_t step = std::min(count, kBufferSize - lineUsed);
            std::memcpy(lineBuffer + lineUsed, from, step);
            from += step;
            lineUsed += step;
            count -= step;
        }
    };
    appendBlanks(blanks);
    const char* at = text;
    const char* end = text + length;
    while (at < end) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        if (!newline) {
            copy(at, size_t(end - at));
            break;
        }
        copy(at, size_t(newline + 1 - at));
        at = newline + 1;
        if (at < end)
            appendBlanks(blanks);
    }
}

// The formatted text is cut to kBufferSize - 1 bytes before it is indented.
void tnxScene_api_file::writeIndentedV(const char* format, va_list args)
{
    if (!file)
        return;
    std::vsnprintf(formatBuffer, kBufferSize, format, args);
    emitIndented(formatBuffer, std::strlen(formatBuffer));
    pieceDone();
}

void tnxScene_api_file::writeIndented(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeIndentedV(format, args);
    va_end(args);
}

// writeIndented("%s", text) for a text shorter than the buffer, without
// formatting.
void tnxScene_api_file::writeIndentedText(const char* text, size_t length)
{
    if (!file)
        return;
    emitIndented(text, length);
    pieceDone();
}

void tnxScene_api_file::writeIndentation()
{
    if (!file)
        return;
    appendBlanks(size_t(indentation()));
    pieceDone();
}

// Formats straight into the pending text. A text that does not fit the room
// left sends the pending text on and is written as it always was: whole to
// the file, or cut to kBufferSize - 1 bytes into a blob.
void tnxScene_api_file::writeRaw(const char* format, ...)
{
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const size_t room = kBufferSize - lineUsed;
    const int length = std::vsnprintf(lineBuffer + lineUsed, room, format, args);
    if (length >= 0 && size_t(length) < room) {
        lineUsed += size_t(length);
    } else {
        flushLine();
        if (capturing) {
            std::vsnprintf(formatBuffer, kBufferSize, format, again);
            if (currentBlob)
                currentBlob->appendText(formatBuffer, std::strlen(formatBuffer));
        } else {
            std::vfprintf(file, format, again);
        }
    }
    va_end(again);
    va_end(args);
    pieceDone();
}

// writeRaw("%s", text) without formatting.
void tnxScene_api_file::writeRawText(const char* text, size_t length)
{
    if (!file)
        return;
    appendPiece(text, length);
    pieceDone();
}

// Raw bytes: a blob takes them as bytes (which marks it binary), the file
// with the pending text.
void tnxScene_api_file::writeBytes(const void* bytes, size_t length)
{
    if (!file)
        return;
    if (capturing) {
        flushLine();
        if (currentBlob)
            currentBlob->appendBytes(bytes, length);
    } else {
        appendPiece(bytes, length);
    }
    pieceDone();
}

// The prefix and two lower-case hex digits per byte, as one byte write.
void tnxScene_api_file::writeHex(const char* prefix, const unsigned char* bytes, size_t length)
{
    if (!file)
        return;
    static const char digits[] = "0123456789abcdef";
    char chunk[4096];
    size_t used = std::strlen(prefix);
    std::memcpy(chunk, prefix, used);
    for (size_t i = 0; i < length; ++i) {
        if (used + 2 > sizeof chunk) {
            writeBytes(chunk, used);
            used = 0;
        }
        chunk[used++] = digits[bytes[i] >> 4];
        chunk[used++] = digits[bytes[i] & 0x0f];
    }
    writeBytes(chunk, used);
}

void tnxScene_api_file::writeHexBlob(const unsigned char* bytes, int length)
{
    writeHex("bX", bytes, (bytes && length > 0) ? size_t(length) : 0);
}

void tnxScene_api_file::writeQuoted(const char* text)
{
    if (!text)
        text = "";
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    size_t length = 0;
    bool plain = true;
    for (; at[length] != 0; ++length) {
        const unsigned char c = at[length];
        if (c == '\n' || c == '\r' || c == '"' || c >= 0x80)
            plain = false;
    }
    if (plain && length + 2 < kBufferSize) {
        if (!file)
            return;
        appendBlanks(size_t(indentation()));
        appendPiece("\"", 1);
        appendPiece(text, length);
        appendPiece("\"", 1);
        pieceDone();
    } else if (plain) {
        writeIndented("\"%s\"", text);  // cut as formatted text is
    } else {
        writeHex("xX", at, length);
    }
}

void tnxScene_api_file::writeQuotedFlush(const char* text)
{
    const int32_t saved = depth;
    depth = 0;
    writeQuoted(text);
    depth = saved;
}

void tnxScene_api_file::writeBlobText(TextBlob* blob)
{
    if (!blob)
        return;
    // A blob is never written into itself: the copy would read storage that
    // the append may move.
    if (capturing && blob == currentBlob)
        return;
    if (blob->binary == 1) {
        writeBytes(blob->text, blob->text ? size_t(blob->length) : 0);
    } else {
        writeIndented("%s", blob->text ? blob->text : "");
    }
}

void tnxScene_api_file::writeGeneral(const double* values, int count)
{
    char text[4 * kNumberTextSize];  // each number has kNumberTextSize bytes of room
    writeNumberText(text, numbersText(text, values, count, generalText));
}

void tnxScene_api_file::writeFixed16(double value)
{
    char text[kNumberTextSize];
    writeNumberText(text, fixed16Text(text, value));
}

void tnxScene_api_file::writeInts(const unsigned char* at, int count)
{
    int32_t values[4];
    for (int i = 0; i < count; ++i)
        values[i] = readValue<int32_t>(at + 4 * i);
    char text[4 * kNumberTextSize];  // each number has kNumberTextSize bytes of room
    writeNumberText(text, numbersText(text, values, count, intText));
}

void tnxScene_api_file::writeNumberText(const char* text, size_t length)
{
    if (!file)
        return;
    appendPiece(text, length);
    pieceDone();
}

void tnxScene_api_file::formatValue(unsigned kind, const void* value)
{
    if (!value)
        return;
    if (kind & ValueKinds::kArrayBit) {
        formatArray(kind & ~ValueKinds::kArrayBit, readValue<ArrayValue>(value));
        return;
    }
    const unsigned char* at = static_cast<const unsigned char*>(value);
    switch (kind) {
    case 1:
    case 2:
    case 15:
    case 14: {
        const int count = kind == 1 ? 3 : kind == 14 ? 2 : 4;
        double v[4];
        for (int i = 0; i < count; ++i)
            v[i] = readFloat(at, i);
        writeGeneral(v, count);
        break;
    }
    case 3: {
        const double v = readFloat(at, 0);
        const double written = outsideFloatRange(v) ? -1.0 : v;
        writeGeneral(&written, 1);
        break;
    }
    case 4:
        writeFixed16(readValue<double>(at));
        break;
    case 5: {
        const double v[3] = {readValue<double>(at), readValue<double>(at + 8), readValue<double>(at + 16)};
        writeGeneral(v, 3);
        break;
    }
    case 6:
    case 23:
        writeInts(at, 1);
        break;
    case 7:
        writeRawText(readValue<int32_t>(at) != 0 ? "on" : "off");
        break;
    case 9: {
        double m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = double(float(readValue<double>(at + 8 * i)));
        writeRaw("%g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7],
                 m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
        break;
    }
    case 10:
    case 13:
        writeQuotedFlush(static_cast<const char*>(value));
        break;
    case 16:
    case 17:
    case 18:
        writeInts(at, int(kind) - 14);
        break;
    case ValueKinds::kTextBlob: {
        const int32_t saved = depth;
        depth = 2;
        writeBlobText(static_cast<TextBlob*>(const_cast<void*>(value)));
        depth = saved;
        break;
    }
    default:
        break;
    }
}

namespace {

// Bytes of one element of a numeric array kind.
size_t numericElementSize(unsigned scalarKind)
{
    switch (scalarKind) {
    case 1:
        return 12;
    case 2:
        return 16;
    case 3:
        return 4;
    case 4:
        return 8;
    case 5:
        return 24;
    case 6:
    case 7:
    case 23:
        return 4;
    default:
        return 0;
    }
}

uint32_t binaryTag(unsigned scalarKind)
{
    switch (scalarKind) {
    case 1:
        return 0x63030201u;  // 'c'
    case 3:
        return 0x66030201u;  // 'f'
    case 4:
        return 0x72030201u;  // 'r'
    default:
        return 0x69030201u;  // 'i'
    }
}

bool hasBinaryBlock(unsigned scalarKind)
{
    return scalarKind == 1 || scalarKind == 3 || scalarKind == 4 || scalarKind == 6 || scalarKind == 23;
}

}  // namespace

// The count a binary block of this array carries; a float3 block counts
// floats, which must still fit the signed 32-bit count.
int32_t tnxScene_api_file::binaryCount(unsigned scalarKind, int32_t elements)
{
    if (elements <= 0)
        return 0;
    if (scalarKind == 1) {
        if (elements > INT32_MAX / 3)
            throw std::length_error("float3 array has more than 2147483647 floats for its binary block");
        return elements * 3;
    }
    return elements;
}

void tnxScene_api_file::checkArrayValue(unsigned kind, const void* value) const
{
    if (!value || !(kind & ValueKinds::kArrayBit) || !binaryArrays)
        return;
    const unsigned scalarKind = kind & ~ValueKinds::kArrayBit;
    if (hasBinaryBlock(scalarKind))
        binaryCount(scalarKind, readValue<ArrayValue>(value).count);
}

void tnxScene_api_file::writeBinaryBlock(uint32_t tag, int32_t count, const void* data, size_t bytes)
{
    writeBytes(&tag, sizeof tag);
    writeBytes(&count, sizeof count);
    writeBytes(data, bytes);
}

// An element of a numeric array in text: doubles substitute -1 like floats
// do and bools are 1 or 0; every other kind is written as its scalar value.
void tnxScene_api_file::formatArrayElement(unsigned scalarKind, const unsigned char* at)
{
    switch (scalarKind) {
    case 4: {
        const double v = readValue<double>(at);
        writeFixed16(outsideFloatRange(v) ? -1.0 : v);
        break;
    }
    case 7:
        writeRaw("%d", readValue<int32_t>(at) != 0 ? 1 : 0);
        break;
    default:  // 1, 2, 3, 5, 6, 23
        formatValue(scalarKind, at);
        break;
    }
}

void tnxScene_api_file::formatArray(unsigned scalarKind, const ArrayValue& array)
{
    const bool numeric = numericElementSize(scalarKind) != 0;
    const bool matrices = scalarKind == 9;
    const bool texts = scalarKind == 10 || scalarKind == 13;
    if (!numeric && !matrices && !texts)
        return;
    // A negative count or a missing element pointer is an empty array.
    const int32_t count = (array.data && array.count > 0) ? array.count : 0;
    const unsigned char* data = static_cast<const unsigned char*>(array.data);

    writeRawText("[ ");
    if (numeric && binaryArrays && hasBinaryBlock(scalarKind)) {
        const int32_t words = binaryCount(scalarKind, count);
        writeBinaryBlock(binaryTag(scalarKind), words, data, size_t(count) * numericElementSize(scalarKind));
    } else if (numeric) {
        const size_t size = numericElementSize(scalarKind);
        for (int32_t i = 0; i < count; ++i) {
            formatArrayElement(scalarKind, data + size_t(i) * size);
            writeRawText(i + 1 < count ? "," : " ");
            if (i >= 8 && i % 8 == 0) {
                writeRawText("\n");
                writeIndentation();
            }
        }
        if (count == 0)
            writeRawText(" ");
    } else if (matrices) {
        for (int32_t i = 0; i < count; ++i) {
            writeIndentation();
            const unsigned char* m = data + size_t(i) * 16 * sizeof(double);
            for (int j = 0; j < 16; ++j)
                writeRaw("%g ", readValue<double>(m + 8 * j));
            writeRawText(i + 1 < count ? ",\n" : "\n");
        }
    } else {
        for (int32_t i = 0; i < count; ++i) {
            writeQuotedFlush(readValue<const char*>(data + size_t(i) * sizeof(const char*)));
            writeRawText(i + 1 < count ? "," : " ");
            if (i >= 8 && i % 8 == 0)
                writeIndentation();
            writeRawText("\n");
        }
    }
    writeRawText("] ");
}
