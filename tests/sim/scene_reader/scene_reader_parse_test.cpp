// Reading hand-written scene bytes: every statement form the writer produces,
// with indentation on and off, text and binary arrays.
#include "scene_reader.h"

#include "example_scene_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using scenereader::Node;
using scenereader::parseBytes;
using scenereader::ParseError;
using scenereader::QueryError;
using scenereader::Scene;
using scenereader::Value;
using scenereader::ValueType;

namespace {

// The scene of a group holding a camera and an object with geometry and a
// material, as written with indentation on.
const std::string kIndentedScene = examplescene::withTextArrays();

// The same with indentation off.
const char kFlatScene[] = "\n"
                          "group \"asm\" {\n"
                          "flags 32768\n"
                          "\n"
                          "camera \"view\" {\n"
                          "projection \"orthographic\"\n"
                          "}\n"
                          "object \"part\" {\n"
                          "geometry \"triangles\" {\n"
                          "\"vertices\" [ 0 0 0,1 0 0,0 1 0 ] ,\n"
                          "\"triangles\" [ 0,1,2 ] ,\n"
                          "}\n"
                          "material \"color\" {\n"
                          "surface \"tnx_diffuse\" {\n"
                          "\"diffuse\" 0.5 0.5 0.5,\n"
                          "}\n"
                          "}\n"
                          "}\n"
                          "transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                          "}\n";

// Same little-endian encoder as in the error tests: low byte first, so 3 becomes 03 00 00 00.
std::string le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
// Copies the float's bit pattern through memcpy and emits it as four little-endian bytes, the
// layout the binary blocks expect.
std::string floatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return le32(bits);
}
// Emits the low 32 bits of the double first and then the high 32, which makes all eight bytes
// little-endian.
std::string doubleBits(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return le32(static_cast<uint32_t>(bits)) + le32(static_cast<uint32_t>(bits >> 32));
}
// Builds a binary array header: three marker bytes, the type tag, then the count as a
// little-endian 32-bit value. A count of -1 would therefore become four 0xff bytes.
std::string block(char tag, int32_t count)
{
    return std::string("\x01\x02\x03", 3) + tag + le32(static_cast<uint32_t>(count));
}

// Checks the tree that both example forms must produce. ASSERT macros inside this void helper end
// only the helper: the remaining checks are skipped, but the calling test goes on.
void expectExampleTree(const Scene& scene)
{
    const Node* group = scene.findGroup("asm");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->flags(), 32768u);
    // Only the camera and object blocks are children; flags and transform are stored as params.
    ASSERT_EQ(group->children.size(), 2u);

    const Node& camera = group->child("camera");
    EXPECT_EQ(camera.name, "view");
    EXPECT_EQ(camera.param("projection").asString(), "orthographic");
    // projection is written bare while vertices is written in quotes, so quoted is false here and
    // true below.
    EXPECT_FALSE(camera.findParam("projection")->quoted);

    const Node& object = group->child("object");
    EXPECT_EQ(object.name, "part");
    const Node& geometry = object.child("geometry");
    EXPECT_EQ(geometry.type, "triangles");
    const Value& vertices = geometry.param("vertices");
    EXPECT_EQ(vertices.type, ValueType::NumberArray);
    // Commas separate elements and spaces separate the numbers inside one. So "0 0 0,1 0 0,0 1 0"
    // gives width 3 and three elements, and floats() returns all nine numbers in order.
    EXPECT_EQ(vertices.width, 3u);
    EXPECT_EQ(vertices.elementCount(), 3u);
    EXPECT_EQ(vertices.floats(), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_TRUE(geometry.findParam("vertices")->quoted);
    EXPECT_EQ(geometry.param("triangles").ints(), (std::vector<int>{0, 1, 2}));

    const Node& material = object.child("material");
    EXPECT_EQ(material.name, "color");
    // A param followed by a quoted type and a block holds a nested node of kind shader with that
    // type.
    const Node& shader = material.param("surface").shaderNode();
    EXPECT_EQ(shader.kind, "shader");
    EXPECT_EQ(shader.type, "tnx_diffuse");
    EXPECT_EQ(shader.param("diffuse").floats(), (std::vector<float>{0.5f, 0.5f, 0.5f}));

    ASSERT_TRUE(group->hasTransform());
    // A plain transform statement counts for hasTransform but not for transformIsSet. The set
    // transform form in ScalarValueKinds is what turns that on.
    EXPECT_FALSE(group->transformIsSet());
    std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(group->transform(), identity);
    // The transform follows both children.
    EXPECT_GT(group->findParam("transform")->seq, object.seq);
}

TEST(SceneReaderParse, ExampleSceneReadsTheSameWithAndWithoutIndentation)
{
    // The two inputs differ only in leading blanks and must give the same tree.
    expectExampleTree(parseBytes(kIndentedScene));
    expectExampleTree(parseBytes(kFlatScene));
}

TEST(SceneReaderParse, ExampleSceneWithBinaryBlocks)
{
    // For tag c the count is the number of floats, not of points: 9 floats make three elements of
    // width 3, matching the text array they replace.
    std::string vertices = block('c', 9);
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        vertices += floatBits(f);
    std::string triangles = block('i', 3) + le32(0) + le32(1) + le32(2);
    std::string text = kIndentedScene;
    // The replaced texts must appear verbatim in the example scene; otherwise find returns npos
    // and replace throws std::out_of_range.
    text.replace(text.find("0 0 0,1 0 0,0 1 0 "), std::strlen("0 0 0,1 0 0,0 1 0 "), vertices);
    text.replace(text.find("0,1,2 "), std::strlen("0,1,2 "), triangles);
    Scene scene = parseBytes(text);
    expectExampleTree(scene);
    const Node& geometry = scene.findGroup("asm")->child("object").child("geometry");
    // encoding keeps the tag of the binary block, so the two sources stay distinguishable even
    // though the values are equal.
    EXPECT_EQ(geometry.param("vertices").encoding, 'c');
    EXPECT_EQ(geometry.param("triangles").encoding, 'i');
}

TEST(SceneReaderParse, FileHeaderBannerAndVersion)
{
    // Comment lines before the first statement go into header() without their line breaks. The
    // #print text goes to messages(), and the version statement sets version().
    Scene scene = parseBytes("//---tarnix:dal:7---\n"
                             "//---import:dal:1---\n"
                             "//---id:1---\n"
                             "// This is a Zelvane scene file\n\n"
                             "#print \"Zelvane SceneApi oo 10.2.23  (built Mon Nov 11 11:29:17 2019)\"\n"
                             "version 9\n\n"
                             "load \"tnxrtopt.so\" {\n"
                             "\"import_mode\" on,\n"
                             "\"import_merge_groups\" off,\n"
                             "\"import_up_vector\" 5,\n"
                             "\"meter_scale\" 39.3701,\n"
                             "}\n");
    EXPECT_EQ(scene.header(), (std::vector<std::string>{"//---tarnix:dal:7---", "//---import:dal:1---", "//---id:1---",
                                                        "// This is a Zelvane scene file"}));
    EXPECT_EQ(scene.messages(),
              (std::vector<std::string>{"Zelvane SceneApi oo 10.2.23  (built Mon Nov 11 11:29:17 2019)"}));
    EXPECT_EQ(scene.version(), 9);
    const Node& load = scene.root().child("load");
    EXPECT_EQ(load.name, "tnxrtopt.so");
    // on and off read as booleans. meter_scale is compared with a tolerance because the value is
    // read back as a float.
    EXPECT_TRUE(load.param("import_mode").asBool());
    EXPECT_FALSE(load.param("import_merge_groups").asBool());
    EXPECT_EQ(load.param("import_up_vector").asInt(), 5);
    EXPECT_NEAR(load.param("meter_scale").asFloat(), 39.370079f, 1e-4);
    // seq counts from 0 within a node, so the second param, import_merge_groups, has seq 1.
    EXPECT_EQ(load.params[1].seq, 1u);
}

TEST(SceneReaderParse, BlockKindsNamesAndDefinitions)
{
    // Covers each block form. #define marks a block as not placed, and a shader may be defined by
    // quoted name and type or by numeric id and bare type. animation takes its type, then its
    // name, and output keeps all three strings as args. Unnamed blocks get an empty name, and
    // #modify applies to the camera block on the next line.
    Scene scene = parseBytes("\n#define group \"g0\" {\n}\n"
                             "#define object \"o0\" {\n}\n"
                             "\n#define material \"m0\" {\n}\n"
                             "#define matrix \"mx\" {\n}\n"
                             "#define shader \"sh\" \"tnx_phong\" {\n\"ks\" 1,\n}\n"
                             "#define shader 3 tnx_plastic {\n}\n"
                             "animation \"fbx_animation\"  \"part\" {\n}\n"
                             "\naccel \"bvh\" {\n}\n"
                             "output \"a\" \"b\" \"c\" {\n}\n"
                             "\nlight \"sun\" {\n}\n"
                             "\noptions {\n}\n"
                             "\ncamera {\n}\n"
                             "\nimage {\n}\n"
                             "#modify \ncamera \"cam\" {\n}\n"
                             "group \"g1\" {\n material \"m1\"\n}\n");
    const Node& root = scene.root();
    EXPECT_FALSE(root.child("group").placed);
    EXPECT_EQ(root.child("group").name, "g0");
    EXPECT_FALSE(root.child("object").placed);
    EXPECT_FALSE(root.child("material").placed);
    EXPECT_EQ(root.child("matrix").name, "mx");
    // child(kind, n) picks the n-th child of that kind in text order, so the named shader is 0 and
    // the numbered one is 1.
    const Node& named = root.child("shader", 0);
    EXPECT_EQ(named.name, "sh");
    EXPECT_EQ(named.type, "tnx_phong");
    EXPECT_EQ(named.param("ks").asInt(), 1);
    const Node& numbered = root.child("shader", 1);
    EXPECT_EQ(numbered.shaderId, 3);
    EXPECT_EQ(numbered.type, "tnx_plastic");
    EXPECT_EQ(root.child("animation").type, "fbx_animation");
    EXPECT_EQ(root.child("animation").name, "part");
    EXPECT_EQ(root.child("accel").name, "bvh");
    EXPECT_EQ(root.child("output").args, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(root.child("light").name, "sun");
    EXPECT_EQ(root.count("options"), 1u);
    // The unnamed camera comes first; the #modify camera is second and carries modify true.
    EXPECT_EQ(root.child("camera", 0).name, "");
    EXPECT_FALSE(root.child("camera", 0).modify);
    EXPECT_TRUE(root.child("camera", 1).modify);
    EXPECT_EQ(root.child("camera", 1).name, "cam");
    EXPECT_EQ(root.count("image"), 1u);
    // A material statement without a block names the material in use.
    EXPECT_EQ(scene.findGroup("g1")->param("material").asString(), "m1");
    EXPECT_EQ(scene.findGroup("g1")->count("material"), 0u);
}

TEST(SceneReaderParse, StringsQuotedAndHex)
{
    // xX introduces hex-coded bytes: 410a gives "A\n", 22c3a9 gives a quote followed by two UTF-8
    // bytes, and 0d gives a carriage return. An empty quoted string stays empty, and a text list
    // may mix quoted and hex items.
    Scene scene = parseBytes("group xX410a {\n"
                             " label \"\"\n"
                             " title xX22c3a9\n"
                             " list [ \"a\",\nxX0d \n] \n"
                             "}\n");
    const Node* group = scene.findGroup(std::string("A\n"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->param("label").asString(), "");
    EXPECT_EQ(group->param("title").asString(), "\"\xc3\xa9");
    EXPECT_EQ(group->param("list").texts(), (std::vector<std::string>{"a", "\r"}));
}

TEST(SceneReaderParse, ScalarValueKinds)
{
    // The count of numbers decides the shape: one gives a scalar, several give a list. A param
    // name may hold spaces, as in two words, with the value after it. A name with no value, as in
    // empty and render, gives none. Two quoted strings make a List, and bX introduces a hex byte
    // string, empty when no digits follow.
    Scene scene = parseBytes("group \"g\" {\n"
                             " f 0.25\n"
                             " big -1\n"
                             " d 0.5000000000000000\n"
                             " d3 1 2 3\n"
                             " i -7\n"
                             " yes on\n"
                             " no off\n"
                             " m 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                             " window 0 0 1 1\n"
                             " i4 1 2 3 4\n"
                             " odd nan -nan inf -inf 1e+10\n"
                             " empty \n"
                             " two words 3\n"
                             " set transform 2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1\n"
                             " attribute \"key\" \"value\"\n"
                             " icon bX0102ff  \n"
                             " raw bX  \n"
                             " id 4\n"
                             " render\n"
                             "}\n");
    const Node& g = *scene.findGroup("g");
    EXPECT_EQ(g.param("f").asDouble(), 0.25);
    EXPECT_EQ(g.param("big").asInt(), -1);
    EXPECT_EQ(g.param("d").asDouble(), 0.5);
    EXPECT_EQ(g.param("d3").doubles(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(g.param("i").asInt(), -7);
    EXPECT_TRUE(g.param("yes").asBool());
    EXPECT_FALSE(g.param("no").asBool());
    EXPECT_EQ(g.param("m").doubles().size(), 16u);
    EXPECT_EQ(g.param("window").floats(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(g.param("i4").ints(), (std::vector<int>{1, 2, 3, 4}));
    std::vector<double> odd = g.param("odd").doubles();
    ASSERT_EQ(odd.size(), 5u);
    // nan and -nan both read as NaN, so only isnan is checked; inf, -inf and 1e+10 compare
    // exactly.
    EXPECT_TRUE(std::isnan(odd[0]));
    EXPECT_TRUE(std::isnan(odd[1]));
    EXPECT_EQ(odd[2], INFINITY);
    EXPECT_EQ(odd[3], -INFINITY);
    EXPECT_EQ(odd[4], 1e10);
    EXPECT_TRUE(g.param("empty").isNone());
    EXPECT_EQ(g.param("two words").asInt(), 3);
    // set transform stores the matrix and marks it set. Element 12 is the first value of the last
    // row, 1 in 2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1.
    EXPECT_TRUE(g.transformIsSet());
    EXPECT_EQ(g.transform()[12], 1.0);
    const Value& attribute = g.param("attribute");
    ASSERT_EQ(attribute.type, ValueType::List);
    EXPECT_EQ(attribute.items.at(0).asString(), "key");
    EXPECT_EQ(attribute.items.at(1).asString(), "value");
    EXPECT_EQ(g.param("icon").bytes(), std::string("\x01\x02\xff", 3));
    EXPECT_EQ(g.param("raw").bytes(), "");
    EXPECT_EQ(g.id(), 4u);
    EXPECT_TRUE(g.param("render").isNone());
}

TEST(SceneReaderParse, NumberArraysInText)
{
    // uv_tex continues after a comma and a line break, giving 11 one-number elements. An array of
    // blanks is still a NumberArray with no elements. mats has two 16-number elements, so
    // doubles()[16] is the first number of the second, 2.
    Scene scene =
        parseBytes("geometry \"triangles\" {\n"
                   "  \"uv_tex\" [ 0,1,2,3,4,5,6,7,8,\n  9,10 ] ,\n"
                   "  \"empty\" [  ] ,\n"
                   "  \"mats\" [   1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ,\n   2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1 \n] ,\n"
                   "  \"r\" [ 0.5000000000000000,-1.0000000000000000 ] ,\n"
                   "}\n");
    const Node& geometry = scene.root().child("geometry");
    EXPECT_EQ(geometry.param("uv_tex").elementCount(), 11u);
    EXPECT_EQ(geometry.param("uv_tex").ints().back(), 10);
    EXPECT_EQ(geometry.param("empty").type, ValueType::NumberArray);
    EXPECT_EQ(geometry.param("empty").elementCount(), 0u);
    EXPECT_EQ(geometry.param("mats").width, 16u);
    EXPECT_EQ(geometry.param("mats").elementCount(), 2u);
    EXPECT_EQ(geometry.param("mats").doubles()[16], 2.0);
    EXPECT_EQ(geometry.param("r").doubles(), (std::vector<double>{0.5, -1.0}));
    // r opens and closes on its own line and reports streamed false. The arrays checked as
    // streamed below all break the line right after the opening bracket.
    EXPECT_FALSE(geometry.param("r").streamed);
}

TEST(SceneReaderParse, BinaryBlocksOfEveryTag)
{
    // One array per tag: c holds floats grouped in threes, f single floats, r doubles and i 32-bit
    // ints; a count of 0 is allowed.
    std::string text = "geometry \"g\" {\n \"p\" [ " + block('c', 6);
    for (float f : {1.f, 2.f, 3.f, 4.f, 5.f, 6.5f})
        text += floatBits(f);
    text += "] ,\n \"f\" [ " + block('f', 2) + floatBits(0.1f) + floatBits(NAN) + "] ,\n";
    text += " \"r\" [ " + block('r', 2) + doubleBits(0.1) + doubleBits(-3e300) + "] ,\n";
    // The ints are signed: 0xffffffff reads back as -1, and 0x7fffffff as 2147483647.
    text += " \"i\" [ " + block('i', 2) + le32(0xffffffffu) + le32(0x7fffffff) + "] ,\n";
    text += " \"e\" [ " + block('i', 0) + "] ,\n";
    // Bytes that look like syntax inside a block must not confuse the reader.
    text += " \"tricky\" [ " + block('i', 2) + "\"]\n}" + ",}\n{" + "] ,\n}\n";
    Scene scene = parseBytes(text);
    const Node& g = scene.root().child("geometry");
    EXPECT_EQ(g.param("p").width, 3u);
    EXPECT_EQ(g.param("p").elementCount(), 2u);
    EXPECT_EQ(g.param("p").floats(), (std::vector<float>{1, 2, 3, 4, 5, 6.5f}));
    std::vector<float> f = g.param("f").floats();
    EXPECT_EQ(f[0], 0.1f);
    EXPECT_TRUE(std::isnan(f[1]));
    EXPECT_EQ(g.param("r").doubles(), (std::vector<double>{0.1, -3e300}));
    EXPECT_EQ(g.param("r").encoding, 'r');
    EXPECT_EQ(g.param("i").ints(), (std::vector<int>{-1, 2147483647}));
    EXPECT_EQ(g.param("e").elementCount(), 0u);
    EXPECT_EQ(g.param("tricky").elementCount(), 2u);
}

TEST(SceneReaderParse, StreamedArraysInTextAndBinary)
{
    // Three ints placed after a line break make a streamed binary array, read back as 0, 40, 80.
    std::string binary = block('i', 3) + le32(0) + le32(40) + le32(80);
    Scene scene = parseBytes("animation \"fbx_animation\" \"part\" {\n"
                             " \"matrices\" [\n"
                             "  1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1, 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1,\n"
                             "  1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 ],\n"
                             " \"timestamps\" [\n"
                             "  0, 40, 80, 120, 160, 200,\n"
                             "  240 ],\n"
                             " \"points\" [\n"
                             "  0 0 0, 1 1 1,\n"
                             "  2 2 2 ],\n"
                             " \"binary\" [\n  " +
                             binary +
                             " ],\n"
                             " \"none\" [\n  ],\n"
                             "}\n");
    const Node& animation = scene.root().child("animation");
    const Value& matrices = animation.param("matrices");
    // matrices breaks the line after its bracket and reports streamed. Its three 16-number
    // elements make doubles()[44] the 13th number of the third element, 5.
    EXPECT_TRUE(matrices.streamed);
    EXPECT_EQ(matrices.width, 16u);
    EXPECT_EQ(matrices.elementCount(), 3u);
    EXPECT_EQ(matrices.doubles()[44], 5.0);
    // Elements of one number each may spread over several lines: seven timestamps across two
    // lines.
    EXPECT_EQ(animation.param("timestamps").ints(), (std::vector<int>{0, 40, 80, 120, 160, 200, 240}));
    EXPECT_EQ(animation.param("points").width, 3u);
    EXPECT_EQ(animation.param("points").elementCount(), 3u);
    EXPECT_EQ(animation.param("binary").ints(), (std::vector<int>{0, 40, 80}));
    EXPECT_TRUE(animation.param("binary").streamed);
    EXPECT_EQ(animation.param("none").elementCount(), 0u);
}

TEST(SceneReaderParse, ShaderTextAndLinks)
{
    // Shader forms under test: a param name with a space followed by a quoted type and a block,
    // plain numbers for surface and shadow, and a comment line kept inside the material. Links are
    // marked by !, pointing either to a nested shader block or to a numbered shader.
    Scene scene = parseBytes("group \"g\" {\n"
                             " \n"
                             " camera \"c\" {\n"
                             "  reflection map   \"tnx_envmap\" {\n"
                             "   \"texture\" \"startup.hdr\",\n"
                             "   \"format\" 3,\n"
                             "   \"radius\" 25,\n"
                             "  }\n"
                             "  position 0 0 0\n"
                             " }\n"
                             " material \"m\" {\n"
                             "  // assuming surface shader\n"
                             "  surface  5\n"
                             "  shadow 6\n"
                             "  volume \"tnx_fog\" {\n"
                             "   \"inner\" ! \"tnx_noise\" {\n"
                             "    \"scale\" 2,\n"
                             "   }   ,\n"
                             "   \"other\" ! 7,\n"
                             "  }  \n"
                             " }\n"
                             "}\n");
    const Node& camera = scene.findGroup("g")->child("camera");
    const Node& env = camera.param("reflection map").shaderNode();
    EXPECT_EQ(env.type, "tnx_envmap");
    EXPECT_EQ(env.param("texture").asString(), "startup.hdr");
    EXPECT_EQ(env.param("format").asInt(), 3);
    EXPECT_EQ(env.param("radius").asFloat(), 25.0f);
    EXPECT_EQ(camera.param("position").doubles().size(), 3u);

    const Node& material = scene.findGroup("g")->child("material");
    EXPECT_EQ(material.comments(), (std::vector<std::string>{"// assuming surface shader"}));
    // surface 5 and shadow 6 are read back as plain integers, not as nested shader nodes.
    EXPECT_EQ(material.param("surface").asInt(), 5);
    EXPECT_EQ(material.param("shadow").asInt(), 6);
    const Node& fog = material.param("volume").shaderNode();
    const Value& inner = fog.param("inner");
    // A ! before a value sets link. With a block, the value holds the nested shader; with a
    // number, shaderId() returns it.
    EXPECT_TRUE(inner.link);
    EXPECT_EQ(inner.shaderNode().type, "tnx_noise");
    EXPECT_EQ(inner.shaderNode().param("scale").asInt(), 2);
    EXPECT_TRUE(fog.param("other").link);
    EXPECT_EQ(fog.param("other").shaderId(), 7);
}

TEST(SceneReaderParse, MessagesLoseTheirIndentationOnly)
{
    // Inside the group, statements are indented by one blank, and one leading blank is dropped
    // from each message line. The top-level message keeps its two blanks. Embedded quotes and %d
    // stay literal, and #error goes to errors() instead of messages().
    Scene scene = parseBytes("#print \"top\"\n"
                             "group \"g\" {\n"
                             " #print \" a \"quoted\" word\n second line\"\n"
                             " #error \" 100%d\"\n"
                             "}\n"
                             "#print \"  kept blanks\"\n");
    EXPECT_EQ(scene.messages(), (std::vector<std::string>{"top", "a \"quoted\" word\nsecond line", "  kept blanks"}));
    EXPECT_EQ(scene.errors(), (std::vector<std::string>{"100%d"}));
}

TEST(SceneReaderParse, FindsNestedGroupsAndObjects)
{
    Scene scene = parseBytes("group \"top\" {\n"
                             " group \"sub\" {\n"
                             "  group \"X\" {\n"
                             "   flags 1024\n"
                             "   object \"a\" {\n   id 1\n   }\n"
                             "   object \"b\" {\n   id 2\n   }\n"
                             "  }\n"
                             " }\n"
                             "}\n");
    // findGroup searches nested groups at any depth and returns a pointer into the tree; a missing
    // name gives nullptr.
    const Node* x = scene.findGroup("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->flags(), 1024u);
    EXPECT_EQ(x->count("object"), 2u);
    EXPECT_EQ(x->child("object", 1).id(), 2u);
    EXPECT_EQ(x->childNamed("object", "a")->id(), 1u);
    // findAll collects every object below the root, including those two groups down.
    EXPECT_EQ(scene.root().findAll("object").size(), 2u);
    // find returns the very node that child() reaches, so the pointers compare equal.
    EXPECT_EQ(scene.find("object", "b"), &x->child("object", 1));
    EXPECT_EQ(scene.findGroup("missing"), nullptr);
    // An out-of-range index, a missing param and an absent transform raise QueryError, while a
    // missing id is an empty optional instead.
    EXPECT_THROW(x->child("object", 2), QueryError);
    EXPECT_THROW(x->param("nothing"), QueryError);
    EXPECT_THROW(x->transform(), QueryError);
    EXPECT_FALSE(x->id().has_value());
}

TEST(SceneReaderParse, ValueAccessorsRefuseOtherTypes)
{
    // Accessors check the stored type: a string is not an int, 0.5 is neither an int nor a string,
    // and an array is neither a scalar, a shader nor a text list. ints() of 1,2 still works.
    Scene scene = parseBytes("group \"g\" {\n s \"text\"\n f 0.5\n a [ 1,2 ] \n}\n");
    const Node& g = *scene.findGroup("g");
    EXPECT_THROW(g.param("s").asInt(), QueryError);
    EXPECT_THROW(g.param("s").floats(), QueryError);
    EXPECT_THROW(g.param("f").asInt(), QueryError);
    EXPECT_THROW(g.param("f").asString(), QueryError);
    EXPECT_THROW(g.param("a").asDouble(), QueryError);
    EXPECT_THROW(g.param("a").shaderNode(), QueryError);
    EXPECT_THROW(g.param("a").texts(), QueryError);
    EXPECT_EQ(g.param("a").ints(), (std::vector<int>{1, 2}));

    // These values parse and fail only when queried. Each is refused by its accessor: nan as
    // flags, 4294967296 (2^32) as id, a two-number transform where 16 are needed, 3e9 above the
    // largest int, and 0.5 in an integer list.
    Scene bad = parseBytes("group \"b\" {\n flags nan\n id 4294967296\n transform 1 2\n f 0.5\n big 3e9\n}\n");
    const Node& b = *bad.findGroup("b");
    EXPECT_THROW(b.flags(), QueryError);
    EXPECT_THROW(b.id(), QueryError);
    EXPECT_THROW(b.transform(), QueryError);
    EXPECT_THROW(b.param("big").asInt(), QueryError);
    EXPECT_THROW(b.param("f").ints(), QueryError);
}

}  // namespace
