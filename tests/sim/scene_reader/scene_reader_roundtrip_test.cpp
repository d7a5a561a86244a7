// Scenes written by the scene-file writer and read back: every value kind in
// both parameter forms, every statement, with binary blocks off and on and
// indentation on and off.
#include "scene_reader.h"

#include "DefaultRTModule.h"
#include "LightCamera.h"
#include "LightFileFactory.h"
#include "tnxSceneapi_oo.h"
#include "tnxScene_api_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using scenereader::Node;
using scenereader::Scene;
using scenereader::Value;
using scenereader::ValueType;

namespace {

// Quiet NaN that the cases write as a scalar and as the last array element, so text mode can be
// told apart from binary mode by how the NaN reads back.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each caller passes a distinct name, and the parameterised tests add the mode label, so no two
// runs share a file under gtest's temp directory.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + "scene_reader_" + name + ".zvs"; }

// Writes through a scene-file writer on a real file and reads the file back.
Scene writeAndRead(const std::string& name, bool binaryAtStart, const std::function<void(tnxScene_api_file&)>& write)
{
    // "wb+" creates or truncates the file for both writing and reading, and hands the open handle
    // to the writer.
    std::string path = tempPath(name);
    FILE* file = std::fopen(path.c_str(), "wb+");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    {
        // The writer lives only in this inner scope, so whatever its destructor does to the file
        // happens before the file is closed and parsed.
        tnxScene_api_file writer(file, binaryAtStart);
        write(writer);
    }
    std::fclose(file);
    // Parsing starts only after fclose, so every buffered byte is on disk; the file is then
    // removed, and each call starts from an empty file.
    Scene scene = scenereader::parseFile(path);
    std::remove(path.c_str());
    return scene;
}

// A write mode built from two option bits; label names the test instance and file, and binary()
// tells the checks whether array blocks went out as binary.
struct Mode {
    const char* label;
    unsigned options;
    bool binary() const { return (options & WriteOptions::kBinaryArrays) != 0; }
};

// All four combinations of indentation on or off and binary arrays on or off.
const Mode kModes[] = {
    {"text_indented", 0},
    {"binary_indented", WriteOptions::kBinaryArrays},
    {"text_flat", WriteOptions::kNoIndent},
    {"binary_flat", WriteOptions::kNoIndent | WriteOptions::kBinaryArrays},
};

class SceneRoundTrip : public ::testing::TestWithParam<Mode> {};

// One parameter of every kind: what is written and how it must read back.
struct KindCase {
    // Used as the parameter name, and with a "top " prefix for the root-level copy.
    std::string name;
    // The numeric kind code given to setParameter; codes with 0x8000 set take an ArrayValue, and
    // 0x10000 takes a pointer to a text blob pointer.
    unsigned kind;
    // Points to data laid out as the kind expects: a scalar, a fixed tuple, a char pointer, an
    // ArrayValue or a blob pointer's address.
    const void* value;
    // Runs against the value read back; the bool says whether binary arrays were on, since
    // encoding and NaN handling differ between modes.
    std::function<void(const Value&, bool binary)> check;
};

// Values that "%g" writes exactly, so that text and binary read back alike.
const float kFloat3[3] = {0.5f, -2.25f, 100.125f};
const float kFloat4[4] = {1, 2, 3, 4.5f};
const float kFloat2[2] = {-1.5f, 7};
const float kFloatScalar = 0.001f;
const float kFloatNaN = kNaN;
const float kFloatHuge = std::numeric_limits<float>::infinity();
const double kDoubleScalar = 12345.678;
const double kDouble3[3] = {1.5, 2, -3};
const int kIntScalar = -42;
const int kInt2[2] = {1, -2};
const int kInt3[3] = {1, 2, 3};
const int kInt4[4] = {4, 3, 2, 1};
// Any nonzero int is written as true; 2 checks that the reader does not require exactly 1.
const int kTrue = 2;
const int kFalse = 0;
// Column-major 4x4 with translation (10.25, -20, 30) in elements 12 to 14.
const double kMatrix[16] = {1, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 2, 0, 10.25, -20, 30, 1};
const char* const kText = "plain text";
// UTF-8 plus an embedded quote and newline, so the writer's escaping must survive the round trip.
const char* const kOddText = "caf\xc3\xa9 \"quoted\"\nline";
const char* const kTextPointer = "by pointer";
const float kPoints[] = {0, 0, 0, 1, 0.5f, 2, -1, -2, -3, 4, 5, 6};
// ArrayValue is {data, element count}: 12 floats as 4 elements of width 3.
const ArrayValue kPointArray = {kPoints, 4};
const float kFloats[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5f, kNaN};
const ArrayValue kFloatArray = {kFloats, 12};
const float kQuads[] = {1, 2, 3, 4, 5, 6, 7, 8};
// 8 floats as 2 elements, so each element is 4 wide.
const ArrayValue kQuadArray = {kQuads, 2};
const double kDoubles[] = {0.1, -2.5, 1e6, std::numeric_limits<double>::quiet_NaN()};
const ArrayValue kDoubleArray = {kDoubles, 4};
const double kTriples[] = {1, 2, 3, 4, 5, 6};
// 6 doubles as 2 elements of width 3.
const ArrayValue kTripleArray = {kTriples, 2};
// Holds INT_MAX and INT_MIN; INT_MIN is spelled -2147483647 - 1 because the literal 2147483648
// does not fit an int.
const int kInts[] = {0, -1, 2147483647, -2147483647 - 1, 5, 6, 7, 8, 9, 10};
const ArrayValue kIntArray = {kInts, 10};
// 7 is written as a bool and must read back as 1.
const int kBools[] = {0, 1, 7};
const ArrayValue kBoolArray = {kBools, 3};
const double kMatrices[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                              2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
// 32 doubles as 2 matrices of width 16.
const ArrayValue kMatrixArray = {kMatrices, 2};
// Ends with a non-ASCII entry and an empty string; both must keep their place in the array.
const char* const kTexts[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t\xc3\xa4", ""};
const ArrayValue kTextArray = {kTexts, 11};
// Count 0 over real data: nothing is written, yet the value must still be an array.
const ArrayValue kEmptyArray = {kInts, 0};
// Used only with kinds that read back as no value, so its contents never matter.
const ArrayValue kUnwritten = {kFloat2, 1};

std::vector<float> floatsOf(const float* data, size_t n) { return std::vector<float>(data, data + n); }

// The blob value is the address of the caller's pointer, not the pointer itself; writeEnvironment
// fills that pointer later, and setParameter sees the filled one.
std::vector<KindCase> kindCases(TextBlob* const* blob)
{
    // Builds a check for kinds that read back as a plain Numbers list of doubles rather than a
    // typed value, e.g. float2 {-1.5, 7}.
    auto numbers = [](std::vector<double> expected) {
        return [expected](const Value& v, bool) {
            EXPECT_EQ(v.type, ValueType::Numbers);
            EXPECT_EQ(v.doubles(), expected);
        };
    };
    // Prints the actual type name on failure, so an unexpected value is identified.
    auto none = [](const Value& v, bool) { EXPECT_TRUE(v.isNone()) << v.typeName(); };
    // Kinds 8, 99, 0x800E and 0x18000 are expected to read back as no value; every other kind
    // keeps its data.
    return {
        {"float3", 1, kFloat3, [](const Value& v, bool) { EXPECT_EQ(v.floats(), floatsOf(kFloat3, 3)); }},
        {"float4", 2, kFloat4, [](const Value& v, bool) { EXPECT_EQ(v.floats(), floatsOf(kFloat4, 4)); }},
        {"float", 3, &kFloatScalar, [](const Value& v, bool) { EXPECT_EQ(v.asFloat(), kFloatScalar); }},
        {"float_nan", 3, &kFloatNaN, numbers({-1})},
        {"float_huge", 3, &kFloatHuge, numbers({-1})},
        {"double", 4, &kDoubleScalar, [](const Value& v, bool) { EXPECT_EQ(v.asDouble(), kDoubleScalar); }},
        {"double3", 5, kDouble3, numbers({1.5, 2, -3})},
        {"int", 6, &kIntScalar, [](const Value& v, bool) { EXPECT_EQ(v.asInt(), -42); }},
        {"yes", 7, &kTrue, [](const Value& v, bool) { EXPECT_TRUE(v.asBool()); }},
        {"no", 7, &kFalse,
         [](const Value& v, bool) {
             // Checking the type rules out a missing or None value passing as false.
             EXPECT_EQ(v.type, ValueType::Bool);
             EXPECT_FALSE(v.asBool());
         }},
        {"matrix", 9, kMatrix,
         [](const Value& v, bool) { EXPECT_EQ(v.doubles(), std::vector<double>(kMatrix, kMatrix + 16)); }},
        {"text", 10, kText, [](const Value& v, bool) { EXPECT_EQ(v.asString(), kText); }},
        {"odd text", 10, kOddText, [](const Value& v, bool) { EXPECT_EQ(v.asString(), kOddText); }},
        {"text pointer", 13, &kTextPointer, [](const Value& v, bool) { EXPECT_EQ(v.asString(), kTextPointer); }},
        {"float2", 14, kFloat2, numbers({-1.5, 7})},
        {"window", 15, kFloat4, [](const Value& v, bool) { EXPECT_EQ(v.floats(), floatsOf(kFloat4, 4)); }},
        {"int2", 16, kInt2, numbers({1, -2})},
        {"int3", 17, kInt3, numbers({1, 2, 3})},
        {"int4", 18, kInt4, numbers({4, 3, 2, 1})},
        {"int23", 23, &kIntScalar, numbers({-42})},
        {"blob", 0x10000, blob,
         [](const Value& v, bool) {
             // The blob carries the whole shader from writeEnvironment, so it reads back as a
             // nested shader node.
             EXPECT_EQ(v.shaderNode().type, "tnx_envmap");
             EXPECT_EQ(v.shaderNode().param("texture").asString(), "startup.hdr");
         }},
        {"kind_8", 8, kInt3, none},
        {"kind_99", 99, kInt3, none},
        {"points", 0x8001, &kPointArray,
         [](const Value& v, bool binary) {
             EXPECT_EQ(v.width, 3u);
             EXPECT_EQ(v.elementCount(), 4u);
             EXPECT_EQ(v.floats(), floatsOf(kPoints, 12));
             // Binary float3 arrays carry the block tag 'c'; in text mode no tag is set.
             EXPECT_EQ(v.encoding, binary ? 'c' : 0);
         }},
        {"quads", 0x8002, &kQuadArray,
         [](const Value& v, bool) {
             EXPECT_EQ(v.width, 4u);
             EXPECT_EQ(v.floats(), floatsOf(kQuads, 8));
             // Width-4 float arrays stay untagged even when binary arrays are on.
             EXPECT_EQ(v.encoding, 0);
         }},
        {"floats", 0x8003, &kFloatArray,
         [](const Value& v, bool binary) {
             std::vector<float> got = v.floats();
             ASSERT_EQ(got.size(), 12u);
             // Compares all but the NaN, which is checked on its own below.
             EXPECT_EQ(std::vector<float>(got.begin(), got.end() - 1), floatsOf(kFloats, 11));
             // Text writes -1 for NaN; a binary block keeps the bits.
             if (binary) {
                 EXPECT_TRUE(std::isnan(got.back()));
             } else {
                 EXPECT_EQ(got.back(), -1.0f);
             }
             EXPECT_EQ(v.encoding, binary ? 'f' : 0);
         }},
        {"doubles", 0x8004, &kDoubleArray,
         [](const Value& v, bool binary) {
             std::vector<double> got = v.doubles();
             ASSERT_EQ(got.size(), 4u);
             EXPECT_EQ(got[0], 0.1);
             EXPECT_EQ(got[1], -2.5);
             EXPECT_EQ(got[2], 1e6);
             // Text writes the NaN as -1, while a binary block keeps the NaN bits.
             EXPECT_TRUE(binary ? std::isnan(got[3]) : got[3] == -1.0);
             EXPECT_EQ(v.encoding, binary ? 'r' : 0);
         }},
        {"triples", 0x8005, &kTripleArray,
         [](const Value& v, bool) {
             EXPECT_EQ(v.width, 3u);
             EXPECT_EQ(v.doubles(), std::vector<double>(kTriples, kTriples + 6));
         }},
        {"ints", 0x8006, &kIntArray,
         [](const Value& v, bool binary) {
             EXPECT_EQ(v.ints(), std::vector<int>(kInts, kInts + 10));
             EXPECT_EQ(v.encoding, binary ? 'i' : 0);
         }},
        {"bools", 0x8007, &kBoolArray,
         [](const Value& v, bool) {
             // {0, 1, 7} comes back as {0, 1, 1}, since any nonzero is written as true.
             EXPECT_EQ(v.ints(), (std::vector<int>{0, 1, 1}));
         }},
        {"matrices", 0x8009, &kMatrixArray,
         [](const Value& v, bool) {
             EXPECT_EQ(v.width, 16u);
             EXPECT_EQ(v.elementCount(), 2u);
             EXPECT_EQ(v.doubles(), std::vector<double>(kMatrices, kMatrices + 32));
         }},
        {"texts", 0x800A, &kTextArray,
         [](const Value& v, bool) { EXPECT_EQ(v.texts(), std::vector<std::string>(kTexts, kTexts + 11)); }},
        {"text pointers", 0x800D, &kTextArray, [](const Value& v, bool) { EXPECT_EQ(v.texts().size(), 11u); }},
        {"int23s", 0x8017, &kIntArray,
         [](const Value& v, bool binary) {
             EXPECT_EQ(v.ints(), std::vector<int>(kInts, kInts + 10));
             EXPECT_EQ(v.encoding, binary ? 'i' : 0);
         }},
        {"empty", 0x8006, &kEmptyArray,
         [](const Value& v, bool) {
             // An empty array must keep its array type instead of becoming None.
             EXPECT_EQ(v.type, ValueType::NumberArray);
             EXPECT_EQ(v.elementCount(), 0u);
         }},
        {"float2 array", 0x800E, &kUnwritten, none},
        {"blob array", 0x18000, &kUnwritten, none},
    };
}

// The blob is taken with shaderText() while the shader is still open, before endShader.
void writeEnvironment(tnxScene_api_file& w, TextBlob** blob)
{
    w.beginShader(nullptr, "tnx_envmap");
    w.setParameter("texture", 10, "startup.hdr");
    *blob = w.shaderText();
    w.endShader();
}

// Every case is written three times: quoted at the root with a "top " prefix, bare in group
// "bare", and quoted inside the geometry, and all three copies must pass the same check.
TEST_P(SceneRoundTrip, EveryValueKindInBothParameterForms)
{
    const Mode mode = GetParam();
    TextBlob* blob = nullptr;
    std::vector<KindCase> cases = kindCases(&blob);
    // binaryAtStart is true here, and StreamedArrays passes false, so both writer constructions
    // are covered.
    Scene scene = writeAndRead(std::string("kinds_") + mode.label, true, [&](tnxScene_api_file& w) {
        w.setWriteOptions(mode.options);
        // Must come before the loops so blob is set before any setParameter reads it through the
        // case's pointer.
        writeEnvironment(w, &blob);
        for (const KindCase& c : cases)
            w.setParameter(("top " + c.name).c_str(), c.kind, c.value);
        w.beginGroup("bare", true);
        for (const KindCase& c : cases)
            w.setParameter(c.name.c_str(), c.kind, c.value);
        w.beginGeometry("quoted");
        for (const KindCase& c : cases)
            w.setParameter(c.name.c_str(), c.kind, c.value);
        w.endGeometry();
        w.endGroup();
    });
    // Dereferenced without a null check; a missing group aborts the test.
    const Node& group = *scene.findGroup("bare");
    const Node& geometry = group.child("geometry");
    EXPECT_EQ(geometry.type, "quoted");
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(group.hasParam(c.name));
        EXPECT_FALSE(group.findParam(c.name)->quoted);
        c.check(group.param(c.name), mode.binary());
        ASSERT_TRUE(geometry.hasParam(c.name));
        EXPECT_TRUE(geometry.findParam(c.name)->quoted);
        c.check(geometry.param(c.name), mode.binary());
        ASSERT_TRUE(scene.root().hasParam("top " + c.name));
        EXPECT_TRUE(scene.root().findParam("top " + c.name)->quoted);
        c.check(scene.root().param("top " + c.name), mode.binary());
    }
    // Equal counts mean that a case that reads back as none still produces a parameter, and that
    // nothing extra was added.
    EXPECT_EQ(group.params.size(), cases.size());
    EXPECT_EQ(geometry.params.size(), cases.size());
}

// Arrays are built one element at a time with addArrayElement, passing each element's scalar or
// tuple kind, and the reader must merge them into one array marked streamed.
TEST_P(SceneRoundTrip, StreamedArrays)
{
    const Mode mode = GetParam();
    Scene scene = writeAndRead(std::string("streams_") + mode.label, false, [&](tnxScene_api_file& w) {
        w.setWriteOptions(mode.options);
        w.beginGroup("g", true);
        w.beginAnimation("fbx_animation", "g");
        w.beginArray("matrices");
        for (int frame = 0; frame < 5; ++frame) {
            // Frame f puts f*0.5 at element 12 and -f at element 14, which lets the last frame be
            // checked by value.
            double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, frame * 0.5, 0, -frame * 1.0, 1};
            w.addArrayElement(9, m);
        }
        w.endArray();
        w.beginArray("timestamps");
        for (int frame = 0; frame < 13; ++frame) {
            int t = frame * 40;
            w.addArrayElement(6, &t);
        }
        w.endArray();
        w.beginArray("points");
        for (int i = 0; i < 5; ++i) {
            // Point i is (i, i + 0.5, -i); the check looks at point 4 as flat index 13, which
            // should read 4.5.
            float p[3] = {float(i), float(i) + 0.5f, -float(i)};
            w.addArrayElement(1, p);
        }
        w.endArray();
        w.beginArray("floats");
        for (int i = 0; i < 7; ++i) {
            float f = i * 0.25f;
            w.addArrayElement(3, &f);
        }
        w.endArray();
        w.beginArray("doubles");
        for (int i = 0; i < 3; ++i) {
            double d = i * 0.1;
            w.addArrayElement(4, &d);
        }
        w.endArray();
        w.beginArray("names");
        w.addArrayElement(10, "first");
        w.addArrayElement(10, "s\xc3\xa9");
        w.endArray();
        // An array begun and ended with no elements must still read back with zero elements.
        w.beginArray("nothing");
        w.endArray();
        w.endAnimation();
        w.endGroup();
    });
    const Node& animation = scene.findGroup("g")->child("animation");
    EXPECT_EQ(animation.type, "fbx_animation");
    EXPECT_EQ(animation.name, "g");
    const Value& matrices = animation.param("matrices");
    EXPECT_TRUE(matrices.streamed);
    EXPECT_EQ(matrices.width, 16u);
    ASSERT_EQ(matrices.elementCount(), 5u);
    // Frame 4 of width 16: index 76 holds 4*0.5 = 2 and index 78 holds -4.
    EXPECT_EQ(matrices.doubles()[4 * 16 + 12], 2.0);
    EXPECT_EQ(matrices.doubles()[4 * 16 + 14], -4.0);
    std::vector<int> times;
    for (int frame = 0; frame < 13; ++frame)
        times.push_back(frame * 40);
    EXPECT_EQ(animation.param("timestamps").ints(), times);
    EXPECT_EQ(animation.param("timestamps").encoding, mode.binary() ? 'i' : 0);
    const Value& points = animation.param("points");
    EXPECT_EQ(points.width, 3u);
    EXPECT_EQ(points.elementCount(), 5u);
    EXPECT_EQ(points.floats()[13], 4.5f);
    EXPECT_EQ(points.encoding, mode.binary() ? 'c' : 0);
    EXPECT_EQ(animation.param("floats").floats(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f}));
    // 1*0.1 and 2*0.1 give exactly the doubles 0.1 and 0.2, so exact equality holds.
    EXPECT_EQ(animation.param("doubles").doubles(), (std::vector<double>{0, 0.1, 0.2}));
    EXPECT_EQ(animation.param("names").texts(), (std::vector<std::string>{"first", "s\xc3\xa9"}));
    EXPECT_EQ(animation.param("nothing").elementCount(), 0u);
}

TEST_P(SceneRoundTrip, StatementsBlocksAndShaders)
{
    const Mode mode = GetParam();
    const double placement[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5.5, -6, 7.25, 1};
    const unsigned char icon[3] = {0x00, 0x7f, 0xff};
    Scene scene = writeAndRead(std::string("statements_") + mode.label, true, [&](tnxScene_api_file& w) {
        // Becomes a header line; the trailing blank lines do not appear in header().
        w.printText("//---id:%d---\n\n", 1);
        // The %d stays literal, as the message check shows it is not treated as a format.
        w.printMessage("banner 100%d \"q\"");
        // Despite -1 here, the scene is expected to report version 8.
        w.setVersion(-1);
        w.setWriteOptions(mode.options);
        w.beginOptions();
        w.setParameter("samples", 6, &placement[0]);  // any int-sized value
        w.endOptions();
        w.beginCamera("view");
        float window[4] = {-1, 1, -2, 2};
        w.setParameter("window", 15, window);
        w.endCamera();
        w.modifyCamera("view");
        w.endCamera();
        w.beginImage();
        w.endImage();
        w.beginGroup("asm", true);
        w.setFlags(0x8000);
        // placed is false, so this child group must read back as defined but not placed.
        w.beginGroup("Bauteil-\xc3\xa4", false);
        w.endGroup();
        w.beginObject("part", true);
        w.setId(3);
        w.beginMaterial("color", true);
        w.beginShader(nullptr, "tnx_diffuse");
        float rgb[3] = {0.5f, 0.25f, 1};
        w.setParameter("diffuse", 1, rgb);
        w.setParameter("n\xc3\xa4me", 10, "makes the blob binary");
        w.endShader();
        // Unlike writeEnvironment, the blob here is taken after endShader.
        TextBlob* diffuse = w.shaderText();
        // Slots 0 and 7 both produce a "surface" parameter and a "// assuming surface shader"
        // comment, which gives the two blob surfaces and the two comments checked below.
        w.assignShaderText(0, diffuse);
        w.assignShaderText(7, diffuse);
        // Slot 1 reads back as "shadow" = 4, while slot 9 becomes the third "surface" entry,
        // holding id 5.
        w.assignShaderId(1, 4);
        w.assignShaderId(9, 5);
        w.endMaterial();
        w.beginMaterial("hidden", false);
        // useMaterial on an unplaced material reads back as a "material" parameter holding the
        // name.
        w.useMaterial("color");
        w.endMaterial();
        w.endObject();
        w.beginShader("named", "tnx_phong");
        // An anonymous shader nested in "named"; its text is linked as "bump" after it ends.
        w.beginShader(nullptr, "tnx_bump");
        w.setParameter("depth", 3, &rgb[0]);
        w.endShader();
        w.linkShaderText("bump", w.shaderText());
        w.linkShaderId("other", 4);
        w.endShader();
        w.beginShaderWithId("tnx_plastic", 4);
        w.endShader();
        w.beginLight("sun");
        w.endLight();
        w.beginAccel("bvh");
        w.endAccel();
        w.beginOutput("a", "b", "c");
        w.endOutput();
        w.beginMatrix("mx");
        w.endMatrix();
        w.beginLoad("tnxrtopt.so");
        int on = 1;
        w.setParameter("import_mode", 7, &on);
        w.endLoad();
        double one = 1, two = 2, three = 3;
        w.scale(one, two, three);
        w.rotate(three, two, one);
        w.translate(one, one, two);
        w.setAttribute("key", "v\xc3\xa4lue");
        // The icon starts with a zero byte, so bytes() must keep embedded NULs; the check compares
        // a 3-byte string.
        w.setIcon(icon, 3);
        // Length 0 must yield an empty byte string.
        w.binaryValue("payload", icon, 0);
        w.reportProgress("half", 0.5f);
        w.requestRender();
        w.printError("trouble");
        // The set form comes first and transform second; the reader keeps the last as the group
        // transform, yet the "set transform" parameter stays listed once.
        w.setTransform(placement);
        w.transform(placement);
        w.endGroup();
    });
    EXPECT_EQ(scene.header(), (std::vector<std::string>{"//---id:1---"}));
    EXPECT_EQ(scene.messages(), (std::vector<std::string>{"banner 100%d \"q\""}));
    EXPECT_EQ(scene.errors(), (std::vector<std::string>{"trouble"}));
    // The writer reports version 8, while the client pipeline below reports 9.
    EXPECT_EQ(scene.version(), 8);

    const Node& root = scene.root();
    EXPECT_EQ(root.child("options").param("samples").type, ValueType::Numbers);
    EXPECT_EQ(root.child("camera", 0).param("window").floats(), (std::vector<float>{-1, 1, -2, 2}));
    EXPECT_TRUE(root.child("camera", 1).modify);
    EXPECT_EQ(root.count("image"), 1u);

    const Node& group = *scene.findGroup("asm");
    EXPECT_EQ(group.flags(), 0x8000u);
    // Looked up by name, since the group has other children of the same kind.
    const Node* defined = group.childNamed("group", "Bauteil-\xc3\xa4");
    ASSERT_NE(defined, nullptr);
    EXPECT_FALSE(defined->placed);

    const Node& object = group.child("object");
    EXPECT_EQ(object.id(), 3u);
    const Node& material = object.child("material", 0);
    std::vector<const scenereader::Param*> surfaces = material.paramsNamed("surface");
    ASSERT_EQ(surfaces.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const Node& shader = surfaces[i]->value.shaderNode();
        EXPECT_EQ(shader.type, "tnx_diffuse");
        EXPECT_EQ(shader.param("diffuse").floats(), (std::vector<float>{0.5f, 0.25f, 1}));
        EXPECT_EQ(shader.param("n\xc3\xa4me").asString(), "makes the blob binary");
    }
    EXPECT_EQ(material.comments(),
              (std::vector<std::string>{"// assuming surface shader", "// assuming surface shader"}));
    // Shader slot 1 reads back under the name "shadow".
    EXPECT_EQ(material.param("shadow").asInt(), 4);
    EXPECT_EQ(surfaces[2]->value.asInt(), 5);
    const Node& hidden = object.child("material", 1);
    EXPECT_FALSE(hidden.placed);
    EXPECT_EQ(hidden.param("material").asString(), "color");

    const Node& named = group.child("shader", 0);
    EXPECT_EQ(named.name, "named");
    EXPECT_EQ(named.type, "tnx_phong");
    EXPECT_TRUE(named.param("bump").link);
    EXPECT_EQ(named.param("bump").shaderNode().type, "tnx_bump");
    EXPECT_EQ(named.param("bump").shaderNode().param("depth").asFloat(), 0.5f);
    EXPECT_EQ(named.param("other").shaderId(), 4);
    // beginShaderWithId records the id on the node, which is separate from the "other" link's id.
    EXPECT_EQ(group.child("shader", 1).shaderId, 4);
    EXPECT_EQ(group.child("shader", 1).type, "tnx_plastic");
    EXPECT_EQ(group.child("light").name, "sun");
    EXPECT_EQ(group.child("accel").name, "bvh");
    EXPECT_EQ(group.child("output").args, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(group.child("matrix").name, "mx");
    EXPECT_TRUE(group.child("load").param("import_mode").asBool());

    EXPECT_EQ(group.param("scale").doubles(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(group.param("rotate").doubles(), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(group.param("translate").doubles(), (std::vector<double>{1, 1, 2}));
    const Value& attribute = group.param("attribute");
    ASSERT_EQ(attribute.items.size(), 2u);
    EXPECT_EQ(attribute.items[1].asString(), "v\xc3\xa4lue");
    EXPECT_EQ(group.param("icon").bytes(), std::string("\x00\x7f\xff", 3));
    EXPECT_EQ(group.param("payload").bytes(), "");
    const Value& progress = group.param("progress");
    ASSERT_EQ(progress.items.size(), 2u);
    EXPECT_EQ(progress.items[0].asString(), "half");
    EXPECT_EQ(progress.items[1].asDouble(), 0.5);
    EXPECT_TRUE(group.param("render").isNone());
    // The last transform counts; the set form came first.
    ASSERT_TRUE(group.hasTransform());
    EXPECT_FALSE(group.transformIsSet());
    EXPECT_EQ(group.transform()[12], 5.5);
    EXPECT_EQ(group.transform()[14], 7.25);
    EXPECT_EQ(group.paramsNamed("set transform").size(), 1u);
}

// Test names take the mode label, e.g. Modes/SceneRoundTrip.StreamedArrays/binary_flat.
INSTANTIATE_TEST_SUITE_P(Modes, SceneRoundTrip, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.label); });

// The whole road of a request: file source, client, import options, camera.
TEST(SceneRoundTripPipeline, FileSourceClientAndNodes)
{
    // The scope closes client and factory, and closeScene runs first, so the file is complete
    // before it is parsed.
    std::string path = tempPath("pipeline");
    {
        tnx::LightFileFactory factory(path);
        tnx::tnxSceneapi_oo client(factory);
        tnx::DefaultRTModule options;
        options.setMergeGroups(false);
        options.setUpVector(2);
        options.setMeterScale(1000.0f);
        // The options node is written as a "load" node with 11 parameters, from import_mode to
        // ext.
        client.addNode(&options);
        // Binary arrays are switched on through the underlying scene interface, so the vertices
        // carry the 'c' tag.
        client.sceneInterface()->setWriteOptions(WriteOptions::kBinaryArrays);
        client.beginGroup("model");
        client.setFlags(GroupFlags::kModelGeometry);
        tnx::LightCamera camera("front");
        camera.setProjection(tnx::LightCamera::kOrthographic);
        const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
        camera.setCameraMatrix(m);
        client.addNode(&camera);
        tnx::Float3Vector vertices{0, 0, 0, 1, 0, 0, 0, 1, 0};
        client.sceneInterface()->beginObject("part", true);
        // The first id handed out is 1, and the object reads it back.
        client.nextId();
        client.sceneInterface()->beginGeometry("triangles");
        client.setParameter("vertices", vertices);
        client.setParameter("triangles", std::vector<int>{0, 1, 2});
        client.setParameter("uv_tex", std::vector<float>{0, 0, 1, 0, 0, 1});
        client.sceneInterface()->endGeometry();
        client.sceneInterface()->endObject();
        client.transform(m);
        client.endGroup();
        factory.closeScene();
    }
    Scene scene = scenereader::parseFile(path);
    std::remove(path.c_str());

    EXPECT_EQ(scene.header(), (std::vector<std::string>{"//---tarnix:dal:7---", "//---import:dal:1---", "//---id:1---",
                                                        "// This is a Zelvane scene file"}));
    ASSERT_EQ(scene.messages().size(), 1u);
    // rfind with position 0 is a starts-with test, so only the message's prefix is fixed.
    EXPECT_EQ(scene.messages()[0].rfind("Zelvane SceneApi oo 10.2.23", 0), 0u);
    EXPECT_EQ(scene.version(), 9);

    const Node& load = scene.root().child("load");
    EXPECT_EQ(load.name, "tnxrtopt.so");
    ASSERT_EQ(load.params.size(), 11u);
    EXPECT_EQ(load.params[0].name, "import_mode");
    EXPECT_FALSE(load.param("import_merge_groups").asBool());
    EXPECT_EQ(load.param("import_up_vector").asInt(), 2);
    EXPECT_EQ(load.param("meter_scale").asFloat(), 1000.0f);
    EXPECT_EQ(load.params[10].name, "ext");

    const Node& model = *scene.findGroup("model");
    EXPECT_EQ(model.flags(), GroupFlags::kModelGeometry);
    const Node& camera = model.child("camera");
    EXPECT_EQ(camera.name, "front");
    EXPECT_EQ(camera.param("projection").asString(), "orthographic");
    // With an orthographic projection the camera writes a one-element window and no fov.
    EXPECT_FALSE(camera.hasParam("fov"));
    EXPECT_EQ(camera.param("window").elementCount(), 1u);
    const Node& env = camera.param("reflection map").shaderNode();
    EXPECT_EQ(env.type, "tnx_envmap");
    EXPECT_EQ(env.param("format").asInt(), 3);
    EXPECT_EQ(camera.param("direction").doubles(), (std::vector<double>{0, 0, -1}));
    // Element 13 of the camera matrix m is its y translation, 2.
    EXPECT_EQ(camera.transform()[13], 2.0);

    const Node& geometry = model.child("object").child("geometry");
    EXPECT_EQ(model.child("object").id(), 1u);
    EXPECT_EQ(geometry.param("vertices").encoding, 'c');
    EXPECT_EQ(geometry.param("vertices").elementCount(), 3u);
    EXPECT_EQ(geometry.param("triangles").ints(), (std::vector<int>{0, 1, 2}));
    // uv_tex, written from a plain float vector, counts each float as one element: 6, not 3 pairs.
    EXPECT_EQ(geometry.param("uv_tex").elementCount(), 6u);
    // The group transform's element 14 is the z translation of m, 3.
    EXPECT_EQ(model.transform()[14], 3.0);
}

}  // namespace
