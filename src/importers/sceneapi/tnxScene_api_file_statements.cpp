// The statements of the scene-file writer: what each operation of the scene
// interface writes and how it moves the writer's state.
#include "tnxScene_api_file.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Indexed by shader role 0 to 3; knownRole keeps every lookup inside these four entries.
const char* const kRoleWords[] = {"surface", "shadow", "volume", "reflection map"};

// Any role outside 0..3 is not looked up but falls back to the surface keyword, with a comment
// line written ahead of it.
bool knownRole(int role) { return role >= 0 && role <= 3; }

}  // namespace

// Blocks that save the parameter form.

void tnxScene_api_file::beginParameterBlock(bool bare)
{
    // Saves the caller's parameter form so endParameterBlock can restore it. Begin and end calls
    // must pair, or the stack and the form get out of step. With bare true, parameters are written
    // as name value lines; with false, as quoted name, value and a trailing comma.
    bareNameStack.push(bareNames);
    bareNames = bare;
    ++depth;
}

// The depth is lowered before the brace is written, so the closing brace lines up with the block's
// keyword rather than with its body.
void tnxScene_api_file::endBlock()
{
    Statement statement(*this);
    --depth;
    writeIndentedText("}\n");
}

// Restores the form only after the brace is written, because the brace itself does not depend on
// the form.
void tnxScene_api_file::endParameterBlock()
{
    endBlock();
    bareNames = bareNameStack.pop();
}

// For example, keyword "group " and name g give the head group "g" { with the keyword at the
// current indentation.
void tnxScene_api_file::writeBlockHead(const char* keyword, const char* name)
{
    writeIndentedText(keyword);
    writeQuotedFlush(name);
    writeRawText(" {\n");
}

// A blank line comes before every group. An unplaced group gets "#define " in front, and its body
// uses bare parameter names.
bool tnxScene_api_file::beginGroup(const char* name, bool placed)
{
    Statement statement(*this);
    writeRawText("\n");
    if (!placed)
        writeIndentedText("#define ");
    writeBlockHead("group ", name);
    beginParameterBlock(true);
    return true;
}

void tnxScene_api_file::endGroup() { endParameterBlock(); }

// Marking an object as open makes beginTopBlock refuse options, camera and image until endObject
// clears the mark.
bool tnxScene_api_file::beginObject(const char* name, bool placed)
{
    Statement statement(*this);
    writeBlockHead(placed ? "object " : "#define object ", name);
    beginParameterBlock(true);
    openTopBlock = kObjectBlock;
    return true;
}

void tnxScene_api_file::endObject()
{
    endParameterBlock();
    openTopBlock = kNoTopBlock;
}

// Geometry parameters use the quoted form with trailing commas, whatever form the enclosing block
// used.
bool tnxScene_api_file::beginGeometry(const char* kind)
{
    Statement statement(*this);
    writeBlockHead("geometry ", kind);
    beginParameterBlock(false);
    return true;
}

void tnxScene_api_file::endGeometry() { endParameterBlock(); }

// Writes the kind and the name both quoted on one head, for example animation "k" "n" {.
bool tnxScene_api_file::beginAnimation(const char* kind, const char* name)
{
    Statement statement(*this);
    writeIndentedText("animation ");
    writeQuotedFlush(kind);
    writeBlockHead(" ", name);
    beginParameterBlock(false);
    return true;
}

// Always returns 0.
int tnxScene_api_file::endAnimation()
{
    endParameterBlock();
    return 0;
}

bool tnxScene_api_file::beginAccel(const char* name)
{
    Statement statement(*this);
    writeBlockHead("\naccel ", name);
    beginParameterBlock(false);
    return true;
}

void tnxScene_api_file::endAccel() { endParameterBlock(); }

// Blocks that keep the parameter form.

bool tnxScene_api_file::beginLoad(const char* module)
{
    // Only the depth changes here; the enclosing block's parameter form stays in force, and
    // endLoad restores nothing.
    Statement statement(*this);
    writeBlockHead("load ", module);
    ++depth;
    return true;
}

void tnxScene_api_file::endLoad() { endBlock(); }

bool tnxScene_api_file::beginLight(const char* name)
{
    Statement statement(*this);
    writeRawText("\n");
    writeBlockHead("light ", name);
    ++depth;
    return true;
}

void tnxScene_api_file::endLight() { endBlock(); }

bool tnxScene_api_file::beginMatrix(const char* name)
{
    Statement statement(*this);
    writeBlockHead("#define matrix ", name);
    ++depth;
    return true;
}

void tnxScene_api_file::endMatrix() { endBlock(); }

bool tnxScene_api_file::beginMaterial(const char* name, bool placed)
{
    Statement statement(*this);
    if (!placed)
        writeIndentedText("\n#define ");
    writeBlockHead("material ", name);
    ++depth;
    return true;
}

void tnxScene_api_file::endMaterial() { endBlock(); }

// Sets the quoted form without saving the old one. endOutput then sets bare names to true
// regardless of what was in force before the output block.
bool tnxScene_api_file::beginOutput(const char* first, const char* second, const char* third)
{
    Statement statement(*this);
    writeIndentedText("output ");
    writeQuotedFlush(first);
    writeRawText(" ");
    writeQuotedFlush(second);
    writeRawText(" ");
    writeQuotedFlush(third);
    writeRawText(" {\n");
    bareNames = false;
    ++depth;
    return true;
}

void tnxScene_api_file::endOutput()
{
    endBlock();
    bareNames = true;
}

// Top-level blocks: at most one of options, camera and image, and none while
// an object is open. Their statements go to the file even inside a capture.

bool tnxScene_api_file::beginTopBlock(TopBlock block, const char* name, const char* keyword)
{
    Statement statement(*this);
    // Returns false without writing anything when any top block or an object is already open.
    if (openTopBlock != kNoTopBlock)
        return false;
    // Pending text must reach the old sink, such as a capture blob, before capturing is switched
    // off, so that this head lands in the file.
    flushLine();  // the sink changes
    capturing = false;
    // Only a camera with a name gets a quoted name; options, image and an unnamed camera are
    // written as keyword {.
    if (block == kCameraBlock && name) {
        writeIndented("\n%s ", keyword);
        writeQuotedFlush(name);
        writeRawText(" {\n");
    } else {
        writeIndented("\n%s {\n", keyword);
    }
    bareNames = true;
    openTopBlock = block;
    ++depth;
    return true;
}

// The brace is written only if this kind of block is the one open. Either way the open mark and
// the bare form are cleared, and capturing is not restored here.
void tnxScene_api_file::endTopBlock(TopBlock block)
{
    if (openTopBlock == block)
        endBlock();
    bareNames = false;
    openTopBlock = kNoTopBlock;
}

bool tnxScene_api_file::beginOptions() { return beginTopBlock(kOptionsBlock, nullptr, "options"); }
void tnxScene_api_file::endOptions() { endTopBlock(kOptionsBlock); }
bool tnxScene_api_file::beginCamera(const char* name) { return beginTopBlock(kCameraBlock, name, "camera"); }
void tnxScene_api_file::endCamera() { endTopBlock(kCameraBlock); }
bool tnxScene_api_file::beginImage() { return beginTopBlock(kImageBlock, nullptr, "image"); }
void tnxScene_api_file::endImage() { endTopBlock(kImageBlock); }

// This outer Statement scope encloses the one in beginTopBlock, so "#modify " and the camera head
// form one statement.
bool tnxScene_api_file::modifyCamera(const char* name)
{
    Statement statement(*this);
    writeIndentedText("#modify ");
    return beginCamera(name);
}

// Transforms.

void tnxScene_api_file::writeTransform(const char* keyword, const double* m)
{
    // Each entry is rounded to float precision before printing. For example, 1e-50 becomes 0 and
    // is written as 0.
    double f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = double(float(m[i]));
    writeIndented("%s %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g\n", keyword, f[0], f[1], f[2], f[3], f[4], f[5],
                  f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
}

void tnxScene_api_file::transform(const double* matrix) { writeTransform("transform", matrix); }
void tnxScene_api_file::setTransform(const double* matrix) { writeTransform("set transform", matrix); }

void tnxScene_api_file::scale(const double& x, const double& y, const double& z)
{
    // %g keeps six significant digits, so 123.4567 is written as 123.457.
    writeIndented("scale %g %g %g\n", x, y, z);
}

void tnxScene_api_file::rotate(const double& x, const double& y, const double& z)
{
    writeIndented("rotate %g %g %g\n", x, y, z);
}

void tnxScene_api_file::translate(const double& x, const double& y, const double& z)
{
    writeIndented("translate %g %g %g\n", x, y, z);
}

// Shaders.

bool tnxScene_api_file::beginShader(const char* name, const char* type)
{
    // Saves capturing, the current blob and the parameter form; endShader pops all three, so begin
    // and end must pair. A named shader goes straight to the file as a #define, while an unnamed
    // one is captured into a new blob.
    Statement statement(*this);
    captureStack.push(capturing);
    blobStack.push(currentBlob);
    bareNameStack.push(bareNames);
    bareNames = false;
    flushLine();  // the sink changes
    if (name) {
        capturing = false;
        writeIndentedText("#define shader ");
        writeQuotedFlush(name);
        writeRawText(" ");
        writeQuotedFlush(type);
        writeRawText(" {\n");
        ++depth;
        return true;
    }
    // The unique_ptr frees the blob if the push throws; after the push, blobList holds the
    // pointer.
    std::unique_ptr<TextBlob> blob(new TextBlob);
    blobList.push(blob.get());
    currentBlob = blob.release();
    capturing = true;
    // Depth is zeroed so the type line starts unindented inside the blob, then set to 1 for the
    // body; endShader restores the saved depth.
    depthStack.push(depth);
    depth = 0;
    writeQuoted(type);
    writeRawText(" {\n");
    depth = 1;
    return true;
}

bool tnxScene_api_file::beginShaderWithId(const char* type, int id)
{
    Statement statement(*this);
    captureStack.push(capturing);
    blobStack.push(currentBlob);
    bareNameStack.push(bareNames);
    bareNames = false;
    flushLine();  // the sink changes
    capturing = false;
    // Always written to the file; a null type prints as nothing.
    writeIndented("#define shader %d %s {\n", id, type ? type : "");
    ++depth;
    return true;
}

void tnxScene_api_file::endShader()
{
    Statement statement(*this);
    --depth;
    // A captured shader ends with a bare brace and no newline, so the blob's text can be inlined
    // after a keyword.
    if (capturing) {
        writeIndentedText("}");
        depth = depthStack.pop();
    } else {
        writeIndentedText("}\n");
    }
    bareNames = bareNameStack.pop();
    // The saved blob is dropped, not restored, so currentBlob still points at the captured
    // shader's blob and shaderText() returns it afterwards.
    blobStack.pop();
    // The closing brace must reach the shader's sink before capturing reverts.
    flushLine();  // the sink changes
    capturing = captureStack.pop();
}

TextBlob* tnxScene_api_file::shaderText() { return currentBlob; }
void tnxScene_api_file::pushShaderText() { blobStack.push(currentBlob); }
// Flushes pending text into the current blob before switching back to the blob saved by
// pushShaderText.
void tnxScene_api_file::popShaderText()
{
    flushLine();
    currentBlob = blobStack.pop();
}

// A null blob writes nothing at all.
void tnxScene_api_file::assignShaderText(int role, TextBlob* blob)
{
    Statement statement(*this);
    if (!blob)
        return;
    if (knownRole(role)) {
        writeIndented("%s ", kRoleWords[role]);
    } else {
        writeIndentedText("// assuming surface shader\n");
        writeIndentedText("surface ");
    }
    writeBlobText(blob);
    writeIndentedText("\n");
}

// For example, role 1 with id 7 writes shadow 7.
void tnxScene_api_file::assignShaderId(int role, int id)
{
    Statement statement(*this);
    if (knownRole(role)) {
        writeIndented("%s", kRoleWords[role]);
    } else {
        writeIndentedText("// assuming surface shader\n");
        writeIndentedText("surface ");
    }
    writeRaw(" %d\n", id);
}

bool tnxScene_api_file::linkShaderId(const char* name, int id)
{
    Statement statement(*this);
    writeQuoted(name);
    // For example, name n with id 7 gives "n" ! 7, followed by a newline.
    writeRaw(" ! %d,\n", id);
    return true;
}

bool tnxScene_api_file::linkShaderText(const char* name, TextBlob* blob)
{
    Statement statement(*this);
    writeQuoted(name);
    writeRawText(" ! ");
    writeBlobText(blob);
    writeIndentedText(",\n");
    return true;
}

bool tnxScene_api_file::useMaterial(const char* name)
{
    Statement statement(*this);
    writeIndentedText("material ");
    writeQuotedFlush(name);
    writeRawText("\n");
    return true;
}

// Parameters and attributes.

bool tnxScene_api_file::setParameter(const char* name, unsigned kind, const void* value)
{
    Statement statement(*this);
    // For these kinds, value points to the blob or string pointer, which is loaded here so
    // formatValue receives the object itself. A null value stays null.
    if (kind == ValueKinds::kTextBlob) {
        value = value ? *static_cast<TextBlob* const*>(value) : nullptr;
    } else if (kind == ValueKinds::kStringPtr) {
        value = value ? *static_cast<const char* const*>(value) : nullptr;
    }
    // Refuse an array whose binary count cannot be written before any of the
    // statement is.
    checkArrayValue(kind, value);
    // Bare form: name value with no quotes and no comma. A null name prints as nothing.
    if (bareNames) {
        writeIndented("%s ", name ? name : "");
        formatValue(kind, value);
        writeRawText("\n");
    } else {
        writeQuoted(name);
        writeRawText(" ");
        formatValue(kind, value);
        writeRawText(",\n");
    }
    return true;
}

void tnxScene_api_file::setAttribute(const char* name, const char* value)
{
    Statement statement(*this);
    writeIndentedText("attribute ");
    writeQuotedFlush(name);
    writeRawText(" ");
    writeQuotedFlush(value);
    writeRawText("\n");
}

void tnxScene_api_file::binaryValue(const char* name, const unsigned char* bytes, int length)
{
    Statement statement(*this);
    writeIndented("%s ", name ? name : "");
    writeHexBlob(bytes, length);
    writeIndentedText("\n");
}

void tnxScene_api_file::setIcon(const unsigned char* bytes, int length)
{
    Statement statement(*this);
    writeIndentedText("icon ");
    writeHexBlob(bytes, length);
    writeIndentedText("\n");
}

// Streamed arrays.

bool tnxScene_api_file::beginArray(const char* name)
{
    // Resets the line-break count and any collected binary words, then indents the first element
    // line.
    Statement statement(*this);
    elementCount = 0;
    writeQuoted(name);
    writeRawText(" [\n");
    ++depth;
    writeIndentation();
    elementWords.clear();
    return true;
}

void tnxScene_api_file::addArrayElement(unsigned kind, const void* value)
{
    Statement statement(*this);
    // In binary mode, kinds 1, 3 and 6 are collected as 32-bit words instead of text: three words
    // for kind 1, one for the others. A null value is skipped and not counted. The tag follows the
    // last such element.
    if (binaryArrays && (kind == 1 || kind == 3 || kind == 6)) {
        if (!value)
            return;
        uint32_t words[3];
        const int n = kind == 1 ? 3 : 1;
        std::memcpy(words, value, sizeof(uint32_t) * size_t(n));
        elementWords.append(words, n);
        elementTag = kind == 1 ? 'c' : kind == 3 ? 'f' : 'i';
        return;
    }
    if (kind == ValueKinds::kTextBlob) {
        value = value ? *static_cast<TextBlob* const*>(value) : nullptr;
    } else if (kind == ValueKinds::kStringPtr) {
        value = value ? *static_cast<const char* const*>(value) : nullptr;
    }
    // Kind 1 puts two elements on a line, other kinds six. For example, the seventh kind-3 element
    // sees count 6, and 6 % 6 == 0 starts a new line.
    if (elementCount > 0) {
        const bool lineFull = kind == 1 ? elementCount % 2 == 0 : elementCount % 6 == 0;
        if (lineFull) {
            writeRawText(",\n");
            writeIndentation();
        } else {
            writeRawText(", ");
        }
    }
    formatValue(kind, value);
    // Only the count's remainder by 6 (and 2) places the line breaks, so a
    // very long array winds it back by a multiple of 6 instead of overflowing.
    ++elementCount;
    // At 1200000000 the count drops to 6; both numbers have remainder 0 by 6 and by 2, so the line
    // layout is unchanged.
    if (elementCount >= 1200000000)
        elementCount -= 1200000000 - 6;
}

void tnxScene_api_file::endArray()
{
    Statement statement(*this);
    const int32_t words = elementWords.size();
    // All collected words go out as one binary block after any text elements.
    if (words > 0) {
        const uint32_t tag = elementTag == 'c' ? 0x63030201u : elementTag == 'f' ? 0x66030201u : 0x69030201u;
        writeBinaryBlock(tag, words, elementWords.words(), size_t(words) * sizeof(uint32_t));
    }
    writeRawText(" ],\n");
    --depth;
    elementWords.clear();
}

// Single statements and settings.

void tnxScene_api_file::setId(unsigned id) { writeIndented("id %u\n", id); }
void tnxScene_api_file::setFlags(unsigned flags) { writeIndented("flags %u\n", flags); }
// A version of -1 is written as 8, followed by a blank line.
void tnxScene_api_file::setVersion(int version) { writeIndented("version %d\n\n", version == -1 ? 8 : version); }

void tnxScene_api_file::reportProgress(const char* text, float fraction)
{
    Statement statement(*this);
    writeIndentedText("progress ");
    writeQuotedFlush(text);
    // The fraction is printed with three decimals, so 0.5 becomes 0.500.
    writeRaw(" %.3f\n\n", double(fraction));
}

bool tnxScene_api_file::requestRender()
{
    writeIndentedText("\nrender\n");
    return true;
}

// The caller's format is used as the format string, and the result is written at the current
// indentation.
void tnxScene_api_file::printText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeIndentedV(format, args);
    va_end(args);
}

void tnxScene_api_file::writeMessage(const char* keyword, const char* text)
{
    Statement statement(*this);
    writeIndented("%s \"", keyword);
    // The text is passed as an argument, not as a format, so a % inside it is printed as it
    // stands. A null text prints as an empty string.
    writeIndented("%s", text ? text : "");
    writeRaw("\"\n");
}

void tnxScene_api_file::printMessage(const char* text) { writeMessage("#print", text); }
void tnxScene_api_file::printError(const char* text) { writeMessage("#error", text); }

void tnxScene_api_file::setWriteOptions(unsigned options)
{
    writeOptions = options;
    // Binary array collection follows the kBinaryArrays bit from here on.
    binaryArrays = (options & WriteOptions::kBinaryArrays) != 0;
}

// Operations without output.

void tnxScene_api_file::reservedOp1() {}
void tnxScene_api_file::reservedOp58() {}
bool tnxScene_api_file::reservedOp64() { return false; }
// These queries return fixed values and write nothing.
int tnxScene_api_file::reservedQuery51() { return 10; }
int tnxScene_api_file::reservedQuery52() { return 10; }
int tnxScene_api_file::reservedQuery53() { return 0; }
