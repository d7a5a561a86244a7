// The text scene-file writer: writes every scene statement to an open C
// stream, with binary blocks for large numeric arrays.
//
// While a writer exists the process's numeric locale is "C", so numbers are
// written with a decimal point whatever the host had set; the previous
// setting comes back when the writer is destroyed.
#pragma once

#include "text_blob.h"
#include "tnxScene_api.h"
#include "word_buffer.h"
#include "writer_stack.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class tnxScene_api_file : public tnxScene_api {
public:
    // file is not owned and may be null (then nothing is written anywhere).
    // binaryArrays: write large numeric arrays as binary blocks.
    tnxScene_api_file(FILE* file, bool binaryArrays);
    ~tnxScene_api_file() override;
    tnxScene_api_file(const tnxScene_api_file&) = delete;
    tnxScene_api_file& operator=(const tnxScene_api_file&) = delete;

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
    void setId(unsigned id) override;
    void setFlags(unsigned flags) override;
    bool reservedOp64() override;
    bool requestRender() override;
    void printMessage(const char* text) override;
    void printError(const char* text) override;

    // Writes "#modify " and then begins the camera; not part of the scene
    // interface. Returns what beginCamera returns.
    virtual bool modifyCamera(const char* name);

    static constexpr size_t kBufferSize = 1048576;  // each formatted text is cut to kBufferSize - 1

private:
    enum TopBlock { kNoTopBlock = 0, kOptionsBlock = 1, kCameraBlock = 2, kImageBlock = 3, kObjectBlock = 4 };

    // Encoding layer: every write goes to the sink (nothing without a file,
    // the current blob while capturing, else the file).
    void writeRaw(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void writeIndented(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // The plain-text writes take the length where they are called, so a
    // literal's is known when compiled.
    void writeRawText(const char* text) { writeRawText(text, std::strlen(text)); }
    void writeRawText(const char* text, size_t length);
    void writeIndentedV(const char* format, va_list args);
    void writeIndentedText(const char* text) { writeIndentedText(text, std::strlen(text)); }
    void writeIndentedText(const char* text, size_t length);
    void writeIndentation();
    void writeQuoted(const char* text);
    void writeQuotedFlush(const char* text);
    void writeHexBlob(const unsigned char* bytes, int length);
    void writeHex(const char* prefix, const unsigned char* bytes, size_t length);
    void writeBytes(const void* bytes, size_t length);
    void writeBlobText(TextBlob* blob);
    void writeGeneral(const double* values, int count);
    void writeFixed16(double value);
    void writeInts(const unsigned char* at, int count);
    void writeNumberText(const char* text, size_t length);
    void formatValue(unsigned kind, const void* value);
    void formatArray(unsigned scalarKind, const ArrayValue& array);
    void formatArrayElement(unsigned scalarKind, const unsigned char* element);
    void writeBinaryBlock(uint32_t tag, int32_t count, const void* data, size_t bytes);
    static int32_t binaryCount(unsigned scalarKind, int32_t elements);
    void checkArrayValue(unsigned kind, const void* value) const;
    void writeTransform(const char* keyword, const double* matrix);
    void writeMessage(const char* keyword, const char* text);
    bool beginTopBlock(TopBlock block, const char* name, const char* keyword);
    void endTopBlock(TopBlock block);
    void beginParameterBlock(bool bare);
    void endBlock();
    void endParameterBlock();
    // The head of a named block: the keyword (indented as given), the quoted
    // name and the opening brace.
    void writeBlockHead(const char* keyword, const char* name);
    void emitIndented(const char* text, size_t length);
    void appendBlanks(size_t count);
    void appendPiece(const void* bytes, size_t length);
    void pieceDone();
    void sendText(const char* text, size_t length);
    void flushLine();
    int indentation() const;

    // Keeps the pieces of one statement in lineBuffer until the statement
    // is complete, so it goes to the sink in one write. Outside a statement
    // every piece goes on at once; nothing is left pending between calls.
    class Statement {
    public:
        explicit Statement(tnxScene_api_file& writer);
        ~Statement() noexcept(false);
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

    private:
        tnxScene_api_file& writer_;
        int exceptions_;
    };

    WriterStack<int> depthStack;
    WriterStack<TextBlob*> blobList;
    WriterStack<TextBlob*> blobStack;
    WriterStack<bool> captureStack;
    WriterStack<bool> bareNameStack;
    bool capturing;
    TextBlob* currentBlob;
    FILE* file;
    int32_t depth;
    int32_t elementCount;
    bool bareNames;
    int openTopBlock;
    bool binaryArrays;
    char elementTag;
    WordBuffer elementWords;
    uint32_t writeOptions;
    char* formatBuffer;
    char* lineBuffer;
    size_t lineUsed;     // bytes of lineBuffer not yet sent to the sink
    int statementDepth;  // open Statement scopes
    char* savedLocale;
};
