// A scene holding every value kind, written by the scene-file writer and read
// back with the scene reader: every value arrives intact, with binary blocks
// on and off and with indentation on and off.
#include "scene_file_writer_capture.h"
#include "scene_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace ValueKinds;
using scenereader::Node;
using scenereader::Value;
using scenereader::ValueType;

struct Options {
    bool binary;
    bool indent;
};

class SceneFileWriterReadback : public ::testing::TestWithParam<Options> {};

// Builds 20 points as 60 floats, each point as x, y, z. The z values are 1/(i+1), for example 1/3,
// which have no short decimal form, so text output can only approximate them.
std::vector<float> pointsData()
{
    std::vector<float> p;
    for (int i = 0; i < 20; ++i) {
        p.push_back(float(i) * 0.5f);
        p.push_back(-float(i));
        p.push_back(1.0f / float(i + 1));
    }
    return p;
}

// Returns 16 doubles with the shift as element 12. For example, matrixData(-4) gives element 12 =
// -4, and elements 13 to 15 are 2.5, -3 and 1.
std::vector<double> matrixData(double shift) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, shift, 2.5, -3, 1}; }

// Text keeps six significant digits (%g); binary blocks carry the floats
// exactly.
void expectFloats(const std::vector<float>& read, const std::vector<float>& written, bool exact)
{
    // Binary blocks must match bit for bit, so plain vector equality is used.
    if (exact) {
        EXPECT_EQ(read, written);
        return;
    }
    // The sizes are asserted first so the loop below never indexes past the shorter vector. The
    // tolerance is relative: a written value of 20 allows 1e-6 * 21 = 2.1e-5, and 1/3 printed as
    // 0.333333 is off by about 3.3e-7, which is within range.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], written[i], 1e-6 * (1 + std::fabs(written[i])));
}

TEST_P(SceneFileWriterReadback, EveryValueKindReadsBackIntact)
{
    // Binary on sets kBinaryArrays, and indentation off sets kNoIndent. Text with indentation is
    // therefore the zero option set.
    const Options o = GetParam();
    WriterCapture c(o.binary);
    c.writer->setWriteOptions((o.binary ? WriteOptions::kBinaryArrays : 0u) |
                              (o.indent ? 0u : WriteOptions::kNoIndent));
    tnxScene_api_file& w = *c.writer;

    const std::vector<float> points = pointsData();
    std::vector<float> floats;
    // Quarters such as 2.5 are exact in both float and %g text, so uv_tex compares exactly even in
    // the text forms.
    for (int i = 0; i < 11; ++i)
        floats.push_back(float(i) / 4.0f);
    std::vector<int32_t> ints;
    // Values run from -7 to 28993, covering a negative number and multi-digit numbers.
    for (int i = 0; i < 30; ++i)
        ints.push_back(i * 1000 - 7);
    const std::vector<double> doubles = {0.5, -1.25, 1e10};
    // The 7 reads back as 1 (see the bools check below), so any nonzero bool arrives as true.
    const std::vector<int32_t> bools = {0, 7, 1};
    // Two matrices are stored back to back as 32 doubles; the animation later streams the second
    // one from element 16.
    const std::vector<double> matrices = [] {
        std::vector<double> m = matrixData(0.125);
        std::vector<double> n = matrixData(-4);
        m.insert(m.end(), n.begin(), n.end());
        return m;
    }();
    // The entries include a space, a newline and a double quote, so quoting and escaping are
    // exercised. There are ten entries to match the array count of 10.
    const char* texts[] = {"a", "b c", "line\nbreak", "q\"uote", "t4", "t5", "t6", "t7", "t8", "t9"};

    // These statements sit at the top level, before any group: a message, the version and a load
    // block holding one bool.
    w.printMessage("made by the writer");
    w.setVersion(9);
    w.beginLoad("tnxrtopt.so");
    const int32_t on = 1;
    w.setParameter("import_mode", kBool, &on);
    w.endLoad();
    w.beginGroup("every kind", true);
    // Flags and id are read back from the group node after parsing.
    w.setFlags(0x400);
    w.setId(3);
    const float f3[3] = {0.5f, 0.25f, -2};
    const float f4[4] = {1, 2, 3, 4};
    const float f = 0.75f;
    // A third has no exact decimal form, so the read-back uses EXPECT_DOUBLE_EQ rather than plain
    // equality.
    const double d = 1.0 / 3.0;
    const double d3[3] = {10, 20, 30.5};
    const int32_t i1 = -42;
    // A bool given as 2 must still read back as true.
    const int32_t b2 = 2;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const char* pointerText = "by pointer";
    const float f2[2] = {7, 8};
    const int32_t i2[2] = {1, 2}, i3[3] = {1, 2, 3}, i4[4] = {1, 2, 3, 4};
    w.setParameter("float3", kFloat3, f3);
    w.setParameter("float4", kFloat4, f4);
    w.setParameter("float", kFloat, &f);
    w.setParameter("double", kDouble, &d);
    w.setParameter("double3", kDouble3, d3);
    w.setParameter("int", kInt, &i1);
    w.setParameter("bool", kBool, &b2);
    w.setParameter("matrix", kMatrix, identity);
    w.setParameter("string", kString, "plain text");
    w.setParameter("hexstring", kString, "caf\xc3\xa9\n");
    // kStringPtr takes the address of a char pointer, whereas kString above takes the characters
    // themselves.
    w.setParameter("stringptr", kStringPtr, &pointerText);
    w.setParameter("float2", kFloat2, f2);
    // The window gets the same four floats as float4 and is read back with floats().
    w.setParameter("window", kWindow, f4);
    w.setParameter("int2", kInt2, i2);
    w.setParameter("int3", kInt3, i3);
    w.setParameter("int4", kInt4, i4);
    // kInt23 is given a single int and is read back with asInt as -42.
    w.setParameter("int23", kInt23, &i1);

    w.beginObject("part", true);
    w.beginGeometry("triangles");
    // An ArrayValue count is in elements, not scalars: 60 floats / 3 gives 20 points.
    ArrayValue pointArray{points.data(), int32_t(points.size() / 3)};
    ArrayValue floatArray{floats.data(), int32_t(floats.size())};
    ArrayValue intArray{ints.data(), int32_t(ints.size())};
    ArrayValue doubleArray{doubles.data(), int32_t(doubles.size())};
    ArrayValue boolArray{bools.data(), int32_t(bools.size())};
    // Two elements cover the 32 doubles, 16 per matrix.
    ArrayValue matrixArray{matrices.data(), 2};
    ArrayValue textArray{texts, 10};
    // An empty array has null data and a count of 0, and must read back with elementCount 0.
    ArrayValue emptyArray{nullptr, 0};
    w.setParameter("vertices", kArrayBit | kFloat3, &pointArray);
    w.setParameter("uv_tex", kArrayBit | kFloat, &floatArray);
    w.setParameter("triangles", kArrayBit | kInt, &intArray);
    w.setParameter("doubles", kArrayBit | kDouble, &doubleArray);
    w.setParameter("bools", kArrayBit | kBool, &boolArray);
    w.setParameter("matrices", kArrayBit | kMatrix, &matrixArray);
    w.setParameter("texts", kArrayBit | kString, &textArray);
    w.setParameter("empty", kArrayBit | kInt, &emptyArray);
    w.endGeometry();
    w.beginMaterial("color", true);
    // The unnamed shader is captured into a blob rather than written. The blob is then assigned
    // with role 0, which reads back as the material's "surface" parameter.
    w.beginShader(nullptr, "tnx_diffuse");
    w.setParameter("diffuse", kFloat3, f3);
    w.endShader();
    w.assignShaderText(0, w.shaderText());
    w.endMaterial();
    w.endObject();

    w.beginAnimation("fbx_animation", "every kind");
    w.beginArray("timestamps");
    // The loop variable is passed by address, so each call must take the value at the time of the
    // call.
    for (int32_t i = 0; i < 13; ++i)
        w.addArrayElement(kInt, &i);
    w.endArray();
    w.beginArray("matrices");
    w.addArrayElement(kMatrix, identity);
    // The second matrix starts at element 16 of the combined vector.
    w.addArrayElement(kMatrix, matrices.data() + 16);
    w.endArray();
    w.beginArray("points");
    // Streams the first five points, 15 floats, one three-float element at a time.
    for (size_t i = 0; i < 5; ++i)
        w.addArrayElement(kFloat3, &points[3 * i]);
    w.endArray();
    w.endAnimation();
    // The transform comes after the animation but before endGroup, so it belongs to the group
    // node.
    w.transform(identity);
    w.endGroup();

    // Everything captured is parsed in one piece, including any binary blocks.
    const scenereader::Scene scene = scenereader::parseBytes(c.all());
    EXPECT_EQ(scene.version(), 9);
    ASSERT_EQ(scene.messages().size(), 1u);
    EXPECT_EQ(scene.messages()[0], "made by the writer");
    const Node* load = scene.find("load", "tnxrtopt.so");
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->param("import_mode").asBool());

    const Node* g = scene.findGroup("every kind");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->flags(), 0x400u);
    EXPECT_EQ(g->id(), 3u);
    EXPECT_EQ(g->param("float3").floats(), std::vector<float>(f3, f3 + 3));
    EXPECT_EQ(g->param("float4").floats(), std::vector<float>(f4, f4 + 4));
    EXPECT_EQ(g->param("float").asFloat(), f);
    EXPECT_DOUBLE_EQ(g->param("double").asDouble(), d);
    EXPECT_EQ(g->param("double3").doubles(), std::vector<double>(d3, d3 + 3));
    EXPECT_EQ(g->param("int").asInt(), -42);
    EXPECT_TRUE(g->param("bool").asBool());
    EXPECT_EQ(g->param("matrix").doubles(), std::vector<double>(identity, identity + 16));
    EXPECT_EQ(g->param("string").asString(), "plain text");
    EXPECT_EQ(g->param("hexstring").asString(), "caf\xc3\xa9\n");
    EXPECT_EQ(g->param("stringptr").asString(), "by pointer");
    EXPECT_EQ(g->param("float2").floats(), std::vector<float>(f2, f2 + 2));
    EXPECT_EQ(g->param("window").floats(), std::vector<float>(f4, f4 + 4));
    EXPECT_EQ(g->param("int2").ints(), std::vector<int>(i2, i2 + 2));
    EXPECT_EQ(g->param("int3").ints(), std::vector<int>(i3, i3 + 3));
    EXPECT_EQ(g->param("int4").ints(), std::vector<int>(i4, i4 + 4));
    EXPECT_EQ(g->param("int23").asInt(), -42);
    ASSERT_TRUE(g->hasTransform());
    EXPECT_EQ(g->transform()[0], 1.0);

    const Node& geometry = g->child("object").child("geometry");
    EXPECT_EQ(geometry.type, "triangles");
    const Value& vertices = geometry.param("vertices");
    // In binary form each array kind carries its own encoding letter; in text form the encoding is
    // 0.
    EXPECT_EQ(vertices.encoding, o.binary ? 'c' : 0);
    EXPECT_EQ(vertices.elementCount(), points.size() / 3);
    expectFloats(vertices.floats(), points, o.binary);
    EXPECT_EQ(geometry.param("uv_tex").floats(), floats);
    EXPECT_EQ(geometry.param("uv_tex").encoding, o.binary ? 'f' : 0);
    EXPECT_EQ(geometry.param("triangles").ints(), std::vector<int>(ints.begin(), ints.end()));
    EXPECT_EQ(geometry.param("triangles").encoding, o.binary ? 'i' : 0);
    EXPECT_EQ(geometry.param("doubles").doubles(), doubles);
    EXPECT_EQ(geometry.param("doubles").encoding, o.binary ? 'r' : 0);
    // The written 0, 7, 1 arrives as 0, 1, 1.
    EXPECT_EQ(geometry.param("bools").ints(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(geometry.param("matrices").doubles(), matrices);
    EXPECT_EQ(geometry.param("texts").texts(), std::vector<std::string>(texts, texts + 10));
    EXPECT_EQ(geometry.param("empty").elementCount(), 0u);

    const Node& material = g->child("object").child("material");
    EXPECT_EQ(material.name, "color");
    // The role-0 shader assignment appears under the name "surface" with a Shader value type.
    const Value& surface = material.param("surface");
    ASSERT_EQ(surface.type, ValueType::Shader);
    EXPECT_EQ(surface.shaderNode().type, "tnx_diffuse");
    EXPECT_EQ(surface.shaderNode().param("diffuse").floats(), std::vector<float>(f3, f3 + 3));

    const Node& animation = g->child("animation");
    EXPECT_EQ(animation.type, "fbx_animation");
    EXPECT_EQ(animation.name, "every kind");
    std::vector<int> stamps;
    for (int i = 0; i < 13; ++i)
        stamps.push_back(i);
    EXPECT_EQ(animation.param("timestamps").ints(), stamps);
    // Arrays built with beginArray and addArrayElement are marked as streamed, unlike the
    // ArrayValue parameters.
    EXPECT_TRUE(animation.param("timestamps").streamed);
    std::vector<double> streamedMatrices(identity, identity + 16);
    streamedMatrices.insert(streamedMatrices.end(), matrices.begin() + 16, matrices.end());
    // The expected value is the identity followed by the second of the two matrices, matching the
    // two addArrayElement calls.
    EXPECT_EQ(animation.param("matrices").doubles(), streamedMatrices);
    expectFloats(animation.param("points").floats(), std::vector<float>(points.begin(), points.begin() + 15), o.binary);
}

// Runs all four combinations. The lambda names them TextIndented, BinaryIndented, TextFlush and
// BinaryFlush.
INSTANTIATE_TEST_SUITE_P(Forms, SceneFileWriterReadback,
                         ::testing::Values(Options{false, true}, Options{true, true}, Options{false, false},
                                           Options{true, false}),
                         [](const ::testing::TestParamInfo<Options>& info) {
                             return std::string(info.param.binary ? "Binary" : "Text") +
                                    (info.param.indent ? "Indented" : "Flush");
                         });

}  // namespace
