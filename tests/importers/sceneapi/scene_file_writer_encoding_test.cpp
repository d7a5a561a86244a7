// Byte-exact checks of the scene-file writer's encoding: indentation,
// quoting, hex blobs, every value kind, text arrays and binary blocks,
// the numeric locale, and the guards against overruns and overflowing counts.
#include "scene_file_writer_capture.h"
#include "text_blob.h"
#include "word_buffer.h"
#include "writer_stack.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ValueKinds;

// --- indentation --------------------------------------------------------

TEST(SceneFileWriterIndent, InnerNewlinesAreIndentedButNotTheLastOne)
{
    WriterCapture c;
    c.indentOn();
    c.writer->beginLoad("m");
    c.writer->beginLoad("n");
    // Drops the two load headers, so the next take() holds only what printText writes at depth 2.
    c.take();
    // The text begins with the depth's blanks, and so does each line after an inner newline. The
    // final newline gets none, so "a\nb\n" becomes two blanks, a, newline, two blanks, b, newline.
    c.writer->printText("a\nb\n");
    EXPECT_EQ(c.take(), "  a\n  b\n");
    // An empty text still writes the leading indentation: two blanks at depth 2.
    c.writer->printText("%s", "");
    EXPECT_EQ(c.take(), "  ");
    c.writer->beginLoad("o");
    c.take();
    // A third load raises the depth to 3, so the same empty print now yields three blanks.
    c.writer->printText("%s", "");
    EXPECT_EQ(c.take(), "   ");
}

TEST(SceneFileWriterIndent, NoIndentBitAndNegativeDepthWriteNoBlanks)
{
    WriterCapture c;  // a new writer starts with indentation off
    c.writer->beginLoad("m");
    c.writer->beginLoad("n");
    c.take();
    // With indentation off, depth 2 adds nothing before the text or after its inner newline.
    c.writer->printText("a\nb");
    EXPECT_EQ(c.take(), "a\nb");

    WriterCapture d;
    d.indentOn();
    d.writer->endLoad();  // unbalanced: depth -1
    d.take();
    // At depth -1 no blanks are written, even though indentation is on.
    d.writer->printText("x\ny");
    EXPECT_EQ(d.take(), "x\ny");
}

// --- quoting and hex ------------------------------------------------------

struct QuoteCase {
    // The same text goes to useMaterial and then to linkShaderId on one writer at depth 2.
    const char* text;
    const char* flush;     // written by useMaterial after "material "
    const char* atDepth2;  // written by linkShaderId at depth 2 before " ! 1,\n"
};

TEST(SceneFileWriterQuote, PlainOrHexByTable)
{
    // Plain texts are quoted, and the empty text gives two quotes. A text holding a newline,
    // carriage return, double quote or a byte above 0x7f goes out in the xX hex form instead, and
    // that form gets no indentation. Printf directives pass through untouched, so the text is
    // never used as a format.
    const QuoteCase cases[] = {
        {"cube", "\"cube\"", "  \"cube\""},
        {"", "\"\"", "  \"\""},
        {"A\n", "xX410a", "xX410a"},
        {"a\rb", "xX610d62", "xX610d62"},
        {"say \"hi\"", "xX7361792022686922", "xX7361792022686922"},
        {"\xc3\xa9", "xXc3a9", "xXc3a9"},
        {"%d %s", "\"%d %s\"", "  \"%d %s\""},
    };
    for (const QuoteCase& q : cases) {
        SCOPED_TRACE(q.text);
        WriterCapture c;
        c.indentOn();
        c.writer->beginLoad("a");
        c.writer->beginLoad("b");
        c.take();
        c.writer->useMaterial(q.text);
        // useMaterial writes its whole line at depth 2, so the two blanks come before "material",
        // not before the name.
        EXPECT_EQ(c.take(), std::string("  material ") + q.flush + "\n");
        c.writer->linkShaderId(q.text, 1);
        EXPECT_EQ(c.take(), std::string(q.atDepth2) + " ! 1,\n");
    }
}

TEST(SceneFileWriterQuote, HexBlobsAndIcons)
{
    WriterCapture c;
    c.indentOn();
    c.writer->beginLoad("a");
    c.take();
    const unsigned char bytes[] = {0x00, 0x7f, 0xa5, 0xff};
    // binaryValue writes bX and then two lowercase hex digits per byte. At depth 1 one blank comes
    // first, and a blank and newline follow.
    c.writer->binaryValue("data", bytes, 4);
    EXPECT_EQ(c.take(), " data bX007fa5ff \n");
    // A zero or negative length writes an empty bX block.
    c.writer->setIcon(bytes, 0);
    EXPECT_EQ(c.take(), " icon bX \n");
    c.writer->setIcon(bytes, -5);
    EXPECT_EQ(c.take(), " icon bX \n");
}

// --- scalar value kinds -------------------------------------------------

struct ValueCase {
    const char* label;
    // The numeric kind code handed to setParameter.
    unsigned kind;
    // Raw bytes in the host's layout, which setParameter reads through a void pointer.
    std::vector<unsigned char> value;
    const char* text;
};

template <typename T>
std::vector<unsigned char> raw(std::vector<T> values)
{
    // Copies the values' object representation byte for byte, so floats, doubles and int32 values
    // arrive exactly as they lie in memory.
    std::vector<unsigned char> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

TEST(SceneFileWriterValue, EveryScalarKindByTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double third = 1.0 / 3.0;
    std::vector<double> matrix(kIdentity, kIdentity + 16);
    // Element 12 becomes 1/3, to show how matrix elements are printed.
    matrix[12] = third;
    // Floats print with six significant digits, so 1234567 becomes 1.23457e+06. NaN, both
    // infinities and FLT_MAX print -1, while -1e38 passes. A kind 4 double gets sixteen fixed
    // decimals even for 1e20, but double3 and matrix elements use the short form, so 1/3 shows as
    // 0.333333. Kind 7 prints on for any nonzero value. The last six kinds write nothing between
    // the name and the comma.
    const ValueCase cases[] = {
        {"float3", 1, raw<float>({1, 0.5f, -2}), "1 0.5 -2"},
        {"float4", 2, raw<float>({1, 2, 3, 4.25f}), "1 2 3 4.25"},
        {"window", 15, raw<float>({-1, 1, -0.5f, 0.5f}), "-1 1 -0.5 0.5"},
        {"float", 3, raw<float>({0.25f}), "0.25"},
        {"float six digits", 3, raw<float>({1234567.0f}), "1.23457e+06"},
        {"float nan", 3, raw<float>({nan}), "-1"},
        {"float inf", 3, raw<float>({inf}), "-1"},
        {"float -inf", 3, raw<float>({-inf}), "-1"},
        {"float largest", 3, raw<float>({FLT_MAX}), "-1"},
        {"float below largest", 3, raw<float>({-1e38f}), "-1e+38"},
        {"double", 4, raw<double>({0.5}), "0.5000000000000000"},
        {"double unchanged", 4, raw<double>({1e20}), "100000000000000000000.0000000000000000"},
        {"double3", 5, raw<double>({1.5, 2, third}), "1.5 2 0.333333"},
        {"int", 6, raw<int32_t>({-7}), "-7"},
        {"int 23", 23, raw<int32_t>({42}), "42"},
        {"bool 2", 7, raw<int32_t>({2}), "on"},
        {"bool 0", 7, raw<int32_t>({0}), "off"},
        {"matrix", 9, raw<double>(matrix), "1 0 0 0 0 1 0 0 0 0 1 0 0.333333 0 0 1"},
        {"float2", 14, raw<float>({1, 2}), "1 2"},
        {"int2", 16, raw<int32_t>({1, -2}), "1 -2"},
        {"int3", 17, raw<int32_t>({1, 2, 3}), "1 2 3"},
        {"int4", 18, raw<int32_t>({1, 2, 3, 4}), "1 2 3 4"},
        {"kind 8", 8, raw<int32_t>({1, 2, 3, 4}), ""},
        {"kind 11", 11, raw<int32_t>({1}), ""},
        {"kind 12", 12, raw<int32_t>({1}), ""},
        {"kind 19", 19, raw<int32_t>({1}), ""},
        {"kind 22", 22, raw<int32_t>({1}), ""},
        {"kind 0x20000", 0x20000, raw<int32_t>({1}), ""},
    };
    for (const ValueCase& v : cases) {
        SCOPED_TRACE(v.label);
        WriterCapture c;
        // With no load open the writer uses the quoted name with a trailing comma, and no
        // indentation.
        c.writer->setParameter("p", v.kind, v.value.data());
        EXPECT_EQ(c.take(), std::string("\"p\" ") + v.text + ",\n");
    }
}

TEST(SceneFileWriterValue, TextKindsAreQuotedFlush)
{
    WriterCapture c;
    c.indentOn();
    c.writer->beginLoad("a");
    // A load and a geometry put the writer at depth 2, hence two blanks before the quoted name.
    c.writer->beginGeometry("g");
    c.take();
    // For kString the text pointer itself is the value.
    c.writer->setParameter("name", kString, "cube");
    EXPECT_EQ(c.take(), "  \"name\" \"cube\",\n");
    const char* text = "line\nbreak";
    // For kStringPtr the value is the address of a char pointer. The newline forces the hex form.
    c.writer->setParameter("name", kStringPtr, &text);
    EXPECT_EQ(c.take(), "  \"name\" xX6c696e650a627265616b,\n");
}

TEST(SceneFileWriterValue, BareFormAtDepthOne)
{
    WriterCapture c;
    c.indentOn();
    // A group opened with true stands at depth 1, where a parameter uses the bare name and no
    // comma.
    c.writer->beginGroup("g", true);
    c.take();
    const float f = 2.5f;
    c.writer->setParameter("roughness", kFloat, &f);
    EXPECT_EQ(c.take(), " roughness 2.5\n");
    // One level deeper, the quoted name and the trailing comma return.
    c.writer->beginGeometry("triangles");
    c.take();
    c.writer->setParameter("roughness", kFloat, &f);
    EXPECT_EQ(c.take(), "  \"roughness\" 2.5,\n");
}

// --- arrays in text -----------------------------------------------------

struct ArrayCase {
    const char* label;
    unsigned kind;
    std::vector<unsigned char> data;
    // Number of elements, each of the kind's width. It may be zero or negative.
    int count;
    const char* text;  // written at depth 1 with indentation on, after "p "
};

TEST(SceneFileWriterArray, TextFormsByTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    std::vector<float> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(float(i));
    std::vector<int32_t> seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.push_back(i);
    std::vector<double> twoMatrices(kIdentity, kIdentity + 16);
    twoMatrices.insert(twoMatrices.end(), kIdentity, kIdentity + 16);
    // The second matrix keeps 0.1 as written, where a float would print 0.1 differently.
    twoMatrices[16 + 12] = 0.1;  // not narrowed to float in arrays
    // Elements are split by commas, and a point's components by blanks. After the ninth element
    // comes a newline and the depth's blank. Seventeen ints also close with a blank, newline and
    // blank before the bracket, while ten floats do not. A negative count writes the same as zero.
    // Text substitutes -1 for infinities, NaN and out-of-range values. Bools print 1 for any
    // nonzero, and the last three kinds write nothing after "p ".
    const ArrayCase cases[] = {
        {"ints", 0x8006, raw<int32_t>({1, 2, 3}), 3, "[ 1,2,3 ] "},
        {"ints 23", 0x8017, raw<int32_t>({-1, 0}), 2, "[ -1,0 ] "},
        {"points", 0x8001, raw<float>({0, 0, 0, 1, 0.5f, 2}), 2, "[ 0 0 0,1 0.5 2 ] "},
        {"empty", 0x8006, {}, 0, "[  ] "},
        {"negative count", 0x8006, raw<int32_t>({1}), -3, "[  ] "},
        {"ten floats", 0x8003, raw<float>(ten), 10, "[ 0,1,2,3,4,5,6,7,8,\n 9 ] "},
        {"seventeen ints", 0x8006, raw<int32_t>(seventeen), 17, "[ 0,1,2,3,4,5,6,7,8,\n 9,10,11,12,13,14,15,16 \n ] "},
        {"float substitutes", 0x8003, raw<float>({1.5f, inf, -FLT_MAX}), 3, "[ 1.5,-1,-1 ] "},
        {"double substitutes", 0x8004, raw<double>({0.5, dnan, 1e39}), 3,
         "[ 0.5000000000000000,-1.0000000000000000,-1.0000000000000000 ] "},
        {"float4", 0x8002, raw<float>({1, 2, 3, 4, 5, 6, 7, 8}), 2, "[ 1 2 3 4,5 6 7 8 ] "},
        {"double3", 0x8005, raw<double>({1, 2, 3}), 1, "[ 1 2 3 ] "},
        {"bools", 0x8007, raw<int32_t>({0, 5, -1}), 3, "[ 0,1,1 ] "},
        {"matrices", 0x8009, raw<double>(twoMatrices), 2,
         "[  1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ,\n 1 0 0 0 0 1 0 0 0 0 1 0 0.1 0 0 1 \n] "},
        {"no matrices", 0x8009, {}, 0, "[ ] "},
        {"float2 array", 0x800E, raw<float>({1, 2}), 1, ""},
        {"kind 8 array", 0x8008, raw<int32_t>({1}), 1, ""},
        {"blob array", 0x18000, raw<int32_t>({1}), 1, ""},
    };
    for (const ArrayCase& a : cases) {
        SCOPED_TRACE(a.label);
        WriterCapture c;
        c.indentOn();
        c.writer->beginGroup("g", true);
        c.take();
        // Empty data passes a null pointer, so the zero and negative count cases must not read the
        // elements.
        ArrayValue array{a.data.empty() ? nullptr : a.data.data(), a.count};
        c.writer->setParameter("p", a.kind, &array);
        EXPECT_EQ(c.take(), std::string(" p ") + a.text + "\n");
    }
}

TEST(SceneFileWriterArray, TextArraysPutEveryTextOnItsOwnLine)
{
    WriterCapture c;
    const char* two[] = {"a", "b"};
    ArrayValue array{two, 2};
    // Every text but the last ends with a comma and newline. The last ends with a blank and
    // newline before the closing bracket, and with no load open no indentation appears.
    c.writer->setParameter("names", 0x800A, &array);
    EXPECT_EQ(c.take(), "\"names\" [ \"a\",\n\"b\" \n] ,\n");

    // From the ninth text on, the indentation stands at the end of every
    // eighth line.
    WriterCapture d;
    d.indentOn();
    d.writer->beginGroup("g", true);
    d.take();
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back("t" + std::to_string(i));
    std::vector<const char*> pointers;
    for (const std::string& n : names)
        pointers.push_back(n.c_str());
    ArrayValue ten{pointers.data(), 10};
    d.writer->setParameter("names", 0x800D, &ten);
    EXPECT_EQ(d.take(), " names [ \"t0\",\n\"t1\",\n\"t2\",\n\"t3\",\n\"t4\",\n\"t5\",\n\"t6\",\n\"t7\",\n\"t8\", \n"
                        "\"t9\" \n] \n");
}

// --- binary blocks ------------------------------------------------------

struct BlockCase {
    const char* label;
    unsigned kind;
    std::vector<unsigned char> data;
    int count;
    // The first word of the block, compared as little-endian bytes.
    uint32_t tag;
    // The count word of the block, in payload elements. A point counts as three floats, so two
    // points give 6.
    int32_t blockCount;
};

TEST(SceneFileWriterBinary, BlocksByTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Blocks carry the payload bytes unchanged, so a NaN float stays NaN where text would print
    // -1. An empty array still writes the tag and a zero count.
    const BlockCase cases[] = {
        {"ints", 0x8006, raw<int32_t>({1, 2, 3}), 3, 0x69030201u, 3},
        {"ints 23", 0x8017, raw<int32_t>({-1}), 1, 0x69030201u, 1},
        {"points count floats", 0x8001, raw<float>({0, 0, 0, 1, 0.5f, 2}), 2, 0x63030201u, 6},
        {"floats keep NaN", 0x8003, raw<float>({nan, 2}), 2, 0x66030201u, 2},
        {"doubles", 0x8004, raw<double>({0.5, -3}), 2, 0x72030201u, 2},
        {"empty", 0x8006, {}, 0, 0x69030201u, 0},
    };
    for (const BlockCase& b : cases) {
        SCOPED_TRACE(b.label);
        // True turns binary blocks on from construction.
        WriterCapture c(true);
        ArrayValue array{b.data.empty() ? nullptr : b.data.data(), b.count};
        c.writer->setParameter("p", b.kind, &array);
        const std::string payload(b.data.begin(), b.data.end());
        // The block sits between "[ " and "] ": tag word, count word, then the payload. The name
        // keeps the quoted form and the line ends in a comma.
        EXPECT_EQ(c.take(),
                  "\"p\" [ " + leWord(b.tag) + leBytes(std::vector<int32_t>{b.blockCount}) + payload + "] ,\n");
    }
}

TEST(SceneFileWriterBinary, TagBytesAndIntBlockLayout)
{
    WriterCapture c(true);
    const int32_t ints[] = {1, 2, 3};
    ArrayValue array{ints, 3};
    c.writer->setParameter("p", 0x8006, &array);
    // The same layout spelled out byte by byte: the tag, count 3, then the three words.
    const char bytes[] = "\"p\" [ \x01\x02\x03i\x03\0\0\0\x01\0\0\0\x02\0\0\0\x03\0\0\0] ,\n";
    const std::string expected(bytes, sizeof bytes - 1);
    EXPECT_EQ(c.take(), expected);
}

TEST(SceneFileWriterBinary, KindsWithoutBlocksStayText)
{
    WriterCapture c(true);
    const int32_t bools[] = {0, 3};
    ArrayValue array{bools, 2};
    c.writer->setParameter("p", 0x8007, &array);
    // Bools have no block form, so they stay text even with blocks on.
    EXPECT_EQ(c.take(), "\"p\" [ 0,1 ] ,\n");
    const float quads[] = {1, 2, 3, 4};
    ArrayValue quadArray{quads, 1};
    c.writer->setParameter("q", 0x8002, &quadArray);
    // A float4 array also has no block form and is written as text.
    EXPECT_EQ(c.take(), "\"q\" [ 1 2 3 4 ] ,\n");
}

TEST(SceneFileWriterBinary, WriteOptionsSwitchBlocks)
{
    WriterCapture c(true);
    const int32_t ints[] = {7};
    ArrayValue array{ints, 1};
    c.writer->setWriteOptions(WriteOptions::kNoIndent);  // bit 0x2 clear
    c.writer->setParameter("p", 0x8006, &array);
    EXPECT_EQ(c.take(), "\"p\" [ 7 ] ,\n");
    // The kBinaryArrays option turns blocks back on. The count word 1 comes before the single
    // value 7.
    c.writer->setWriteOptions(WriteOptions::kBinaryArrays);
    c.writer->setParameter("p", 0x8006, &array);
    EXPECT_EQ(c.take(), "\"p\" [ " + leWord(0x69030201u) + leBytes(std::vector<int32_t>{1, 7}) + "] ,\n");
}

// A float3 block counts floats: three times the points must still fit the
// signed 32-bit count. The writer refuses before writing any of the statement.
TEST(SceneFileWriterBinary, Float3CountThatOverflowsIsRefused)
{
    WriterCapture c(true);
    const float point[3] = {1, 2, 3};
    // 715827883 points times three floats is 2147483649, two past INT32_MAX.
    ArrayValue huge{point, INT32_MAX / 3 + 1};
    EXPECT_THROW(c.writer->setParameter("vertices", 0x8001, &huge), std::length_error);
    // The refusal comes before any byte of the statement, so the file holds nothing from the
    // failed call.
    EXPECT_EQ(c.take(), "");
    ArrayValue largest{point, 0};
    // Zero points still writes the tag and a zero count word.
    EXPECT_TRUE(c.writer->setParameter("vertices", 0x8001, &largest));
    EXPECT_EQ(c.take(), "\"vertices\" [ " + leWord(0x63030201u) + leBytes(std::vector<int32_t>{0}) + "] ,\n");
}

TEST(SceneFileWriterBinary, StreamedWordsBeyondTheCountAreRefused)
{
    WordBuffer words;
    const uint32_t one = 5;
    words.append(&one, 1);
    // Checked before the words are read, so a short source is fine here.
    EXPECT_THROW(words.append(&one, INT32_MAX), std::length_error);
    // A refused append leaves the buffer unchanged: one word, still 5.
    EXPECT_EQ(words.size(), 1);
    EXPECT_EQ(words.words()[0], 5u);
}

// --- captured text ------------------------------------------------------

TEST(SceneFileWriterBlob, HexNameMakesTheBlobBinary)
{
    WriterCapture c;
    c.indentOn();
    // A null shader name captures the shader's text in a blob instead of writing it to the file.
    c.writer->beginShader(nullptr, "plain");
    TextBlob* textBlob = c.writer->shaderText();
    // Inside the capture a parameter sits at depth 1: one blank, quoted name and comma.
    c.writer->setParameter("a", kInt, std::vector<int32_t>{1}.data());
    c.writer->endShader();
    EXPECT_EQ(textBlob->binary, 0);
    EXPECT_EQ(blobBytes(textBlob), "\"plain\" {\n \"a\" 1,\n}");

    // A name that needs the hex form marks the whole blob binary.
    c.writer->beginShader(nullptr, "odd\"type");
    TextBlob* binaryBlob = c.writer->shaderText();
    c.writer->endShader();
    EXPECT_EQ(binaryBlob->binary, 1);
    EXPECT_EQ(blobBytes(binaryBlob), "xX6f64642274797065 {\n}");
    // Nothing from either capture reached the file.
    EXPECT_EQ(c.take(), "");

    // Written back at depth 2: a binary blob goes out as bytes, unindented.
    c.writer->beginLoad("a");
    c.writer->beginLoad("b");
    c.take();
    c.writer->assignShaderText(0, binaryBlob);
    EXPECT_EQ(c.take(), "  surface xX6f64642274797065 {\n}  \n");
    // A text blob is re-indented line by line at depth 2. Its first line follows the keyword after
    // extra blanks, its inner lines take the blanks on top of their own, and its closing brace is
    // indented.
    c.writer->assignShaderText(0, textBlob);
    EXPECT_EQ(c.take(), "  surface   \"plain\" {\n   \"a\" 1,\n  }  \n");
}

TEST(SceneFileWriterBlob, BlobAppendGrowsAndStaysTerminated)
{
    TextBlob blob;
    // A new blob has capacity -1, so it holds no storage yet.
    EXPECT_EQ(blob.capacity, -1);
    // Appending zero bytes changes neither the length nor the binary flag.
    blob.appendBytes("x", 0);
    EXPECT_EQ(blob.length, 0);
    EXPECT_EQ(blob.binary, 0);
    std::string expected;
    // 6000 bytes in three-byte steps force the storage to grow repeatedly.
    for (int i = 0; i < 2000; ++i) {
        blob.appendText("abc", 3);
        expected += "abc";
    }
    EXPECT_EQ(blobBytes(&blob), expected);
    // A terminating NUL stays one past the last byte after every growth.
    EXPECT_EQ(blob.text[blob.length], '\0');
    EXPECT_EQ(blob.binary, 0);
    // These bytes include a NUL, and appending them sets binary. Earlier content is kept.
    blob.appendBytes("\0z", 2);
    EXPECT_EQ(blob.binary, 1);
    EXPECT_EQ(blobBytes(&blob), expected + std::string("\0z", 2));
}

TEST(SceneFileWriterBlob, BlobIsNeverWrittenIntoItself)
{
    WriterCapture c;
    c.writer->beginShader(nullptr, "t");
    TextBlob* blob = c.writer->shaderText();
    c.writer->linkShaderText("self", blob);
    // Linking or assigning the blob being captured writes only the name or the keyword, with no
    // content copied in.
    c.writer->assignShaderText(0, blob);
    c.writer->endShader();
    EXPECT_EQ(blobBytes(blob), "\"t\" {\n\"self\" ! ,\nsurface \n}");
}

// --- the 1 MiB buffers --------------------------------------------------

std::string longLines(size_t bytes)
{
    std::string text;
    // Keeps whole "a\n" pairs, so the result is the largest even length not above bytes. For 5
    // that is "a\na\n".
    while (text.size() + 2 <= bytes)
        text += "a\n";
    return text;
}

std::string indented(const std::string& text, size_t blanks)
{
    // Reproduces the writer's rule: blanks at the start and after every newline except a final
    // one.
    const std::string pad(blanks, ' ');
    std::string out = pad;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size())
            out += pad;
    }
    return out;
}

// The indented copy of a text close to the 1 MiB cut is far longer than the
// line buffer; all of it must arrive, in the file and in a blob.
TEST(SceneFileWriterBuffers, IndentedCopyLongerThanTheLineBufferArrivesWhole)
{
    // kBufferSize - 1 bytes of two-byte lines. With three blanks each line grows to five bytes,
    // about 2.5 times the buffer.
    const std::string text = longLines(tnxScene_api_file::kBufferSize - 1);
    const std::string expected = indented(text, 3);
    ASSERT_GT(expected.size(), tnxScene_api_file::kBufferSize * 2);

    WriterCapture c;
    c.indentOn();
    for (int i = 0; i < 3; ++i)
        c.writer->beginLoad("x");
    c.take();
    c.writer->printText("%s", text.c_str());
    // Compared with == inside EXPECT_TRUE, so a failure does not print megabytes of text.
    EXPECT_TRUE(c.take() == expected);

    c.writer->beginShader(nullptr, "t");
    TextBlob* blob = c.writer->shaderText();
    // The capture's depth does not continue the three outer loads: two more loads give three
    // blanks, as in the file.
    c.writer->beginLoad("x");
    c.writer->beginLoad("x");  // depth 3 inside the capture
    const size_t before = size_t(blob->length);
    c.writer->printText("%s", text.c_str());
    EXPECT_TRUE(std::string(blob->text + before, size_t(blob->length) - before) == expected);
    // The capture kept every byte out of the file.
    EXPECT_EQ(c.take(), "");
}

TEST(SceneFileWriterBuffers, FormattedTextIsCutBeforeIndenting)
{
    WriterCapture c;
    const std::string text(tnxScene_api_file::kBufferSize + 10, 'q');
    // The formatted text is cut first, so only kBufferSize - 1 of its bytes arrive.
    c.writer->printText("%s", text.c_str());
    EXPECT_EQ(c.take().size(), tnxScene_api_file::kBufferSize - 1);
    // A quoted text is an indented write too: cut with its quotes.
    c.writer->setParameter("p", kString, text.c_str());
    const std::string written = c.take();
    // Four bytes of quoted name and blank, then the quoted text cut to kBufferSize - 1 bytes with
    // its opening quote, which loses the closing quote, then the comma and newline.
    EXPECT_EQ(written.size(), 4 + tnxScene_api_file::kBufferSize - 1 + 2);
    EXPECT_EQ(written.substr(0, 6), "\"p\" \"q");
    EXPECT_EQ(written.substr(written.size() - 3), "q,\n");
}

// A statement's pieces gather in the line buffer; one that does not fit the
// room left sends the buffer on first. Every byte arrives, in order, in the
// file and in a blob, and nothing is pending once the call returns.
TEST(SceneFileWriterBuffers, PiecesPastTheRoomLeftArriveWholeAndInOrder)
{
    const std::string name(tnxScene_api_file::kBufferSize - 4, 'n');  // quoted, 2 bytes short of full
    const double value = 1.5;
    // A kind 4 double takes sixteen fixed decimals.
    const std::string expected = "\"" + name + "\" 1.5000000000000000,\n";

    WriterCapture c;
    // A named shader is written to the file, not captured.
    c.writer->beginShader("s", "t");
    c.take();
    c.writer->setParameter(name.c_str(), kDouble, &value);
    EXPECT_TRUE(c.take() == expected);

    c.writer->beginShader(nullptr, "t");
    TextBlob* blob = c.writer->shaderText();
    const size_t before = size_t(blob->length);
    c.writer->setParameter(name.c_str(), kDouble, &value);
    EXPECT_TRUE(std::string(blob->text + before, size_t(blob->length) - before) == expected);
    // Splitting the statement into pieces does not mark the blob binary.
    EXPECT_EQ(blob->binary, 0);
    EXPECT_EQ(c.take(), "");
}

// --- stacks -------------------------------------------------------------

TEST(SceneFileWriterStack, EmptyPopsYieldZeroFalseNull)
{
    WriterStack<int> ints;
    WriterStack<bool> bools;
    WriterStack<TextBlob*> blobs;
    for (int i = 0; i < 100; ++i)
        ints.push(i + 1);  // grows twice
    for (int i = 100; i > 0; --i)
        EXPECT_EQ(ints.pop(), i);
    // Popping an empty stack gives the value-initialized element, here 0, and it can be repeated.
    EXPECT_EQ(ints.pop(), 0);
    EXPECT_EQ(ints.pop(), 0);
    EXPECT_EQ(ints.size(), 0u);
    // The same rule gives false for bools and null for pointers.
    EXPECT_FALSE(bools.pop());
    bools.push(true);
    EXPECT_TRUE(bools.pop());
    EXPECT_FALSE(bools.pop());
    EXPECT_EQ(blobs.pop(), nullptr);
}

// Unbalanced shader ends pop empty stacks: the writer then is not capturing,
// uses the quoted form and writes to the file.
TEST(SceneFileWriterStack, UnbalancedShaderEndsLeaveADefinedState)
{
    WriterCapture c;
    c.writer->endShader();
    c.writer->endShader();
    // An unbalanced popShaderText also empties the blob stack.
    c.writer->popShaderText();
    EXPECT_EQ(c.writer->shaderText(), nullptr);
    c.take();
    c.writer->setParameter("p", kInt, std::vector<int32_t>{3}.data());
    EXPECT_EQ(c.take(), "\"p\" 3,\n");
}

// --- locale -------------------------------------------------------------

// Sets LC_NUMERIC to the first of the names that the C run time knows; the
// POSIX names are glibc's, the others those of the Windows run time. Null
// when none is known.
const char* setFirstKnownLocale(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // setlocale returns null for an unknown name and leaves the current setting in place.
        if (std::setlocale(LC_NUMERIC, name))
            return name;
    }
    return nullptr;
}

// Locales whose decimal separator is a comma.
#define ZV_COMMA_LOCALES "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "German_Germany.1252", "de-DE"

TEST(SceneFileWriterLocale, SwitchesToCAndRestoresTheFormerSetting)
{
    // Copied into a std::string, since a later setlocale call may overwrite the string it
    // returned.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Any name other than "C" lets the test see both the switch and the restore.
    ASSERT_NE(setFirstKnownLocale({"C.UTF-8", ZV_COMMA_LOCALES}), nullptr);
    const std::string host = std::setlocale(LC_NUMERIC, nullptr);
    {
        WriterCapture c;
        // While a writer exists, LC_NUMERIC reads "C".
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    }
    // Destroying the writer puts back the setting it found.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), host);
    // Restores the process setting for the tests that follow.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(SceneFileWriterLocale, DecimalPointEvenUnderACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!setFirstKnownLocale({ZV_COMMA_LOCALES}))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const std::string comma = std::setlocale(LC_NUMERIC, nullptr);
    {
        WriterCapture c;
        const double half = 0.5;
        c.writer->setParameter("p", kDouble, &half);
        // The decimal point appears even though the host locale uses a comma.
        EXPECT_EQ(c.take(), "\"p\" 0.5000000000000000,\n");
    }
    // The comma locale is back once the writer is gone.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), comma);
    std::setlocale(LC_NUMERIC, before.c_str());
}

// --- no file ------------------------------------------------------------

TEST(SceneFileWriterNoFile, WritesNothingButKeepsState)
{
    // A null FILE: every write is dropped, but depth and capture state are still kept.
    tnxScene_api_file writer(nullptr, true);
    EXPECT_TRUE(writer.beginObject("o", true));
    // beginCamera returns false while an object is open, and true once it has ended.
    EXPECT_FALSE(writer.beginCamera("c"));
    writer.endObject();
    EXPECT_TRUE(writer.beginCamera("c"));
    EXPECT_TRUE(writer.beginShader(nullptr, "t"));
    writer.setParameter("p", kString, "text");
    writer.endShader();
    TextBlob* blob = writer.shaderText();
    ASSERT_NE(blob, nullptr);
    // With no file, the capture also receives nothing.
    EXPECT_EQ(blob->length, 0);
    // The test checks only that printMessage returns with no file attached.
    writer.printMessage("nothing");
}

}  // namespace
