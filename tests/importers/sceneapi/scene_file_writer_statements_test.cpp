// Byte-exact checks of the statements the scene-file writer writes for each
// operation: blocks, top-level refusals, shaders, parameters, streamed
// arrays, single statements and a whole small scene.
#include "example_scene_text.h"
#include "scene_file_writer_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ValueKinds;

// Pairs one writer call with the exact bytes it must produce. The run callback receives the writer
// by reference.
struct StatementCase {
    const char* label;
    std::function<void(tnxScene_api_file&)> run;
    const char* bytes;  // written at depth 2 with indentation on
};

TEST(SceneFileWriterStatements, SingleStatementsAtDepthTwo)
{
    // A copy of the identity with two changed translation values. The 1e39 checks how an
    // out-of-float-range double is printed, and 0.25 checks a short fraction.
    double shifted[16];
    std::copy(kIdentity, kIdentity + 16, shifted);
    shifted[12] = 1e39;  // narrowed to float: infinite
    shifted[13] = 0.25;
    // At depth two with indentation on, most statements start with two spaces. Some begins put a
    // blank or indented empty line first: group, light, accel and material definition. Definitions
    // insert "#define" and keep the writer's own spacing. "end group" writes one space, because
    // the depth drops before the brace is written. Version -1 comes out as 8. Progress uses three
    // decimals, and translate keeps six significant digits.
    const StatementCase cases[] = {
        {"group", [](tnxScene_api_file& w) { w.beginGroup("g", true); }, "\n  group \"g\" {\n"},
        {"group definition", [](tnxScene_api_file& w) { w.beginGroup("g", false); }, "\n  #define   group \"g\" {\n"},
        {"object", [](tnxScene_api_file& w) { w.beginObject("o", true); }, "  object \"o\" {\n"},
        {"object definition", [](tnxScene_api_file& w) { w.beginObject("o", false); }, "  #define object \"o\" {\n"},
        {"geometry", [](tnxScene_api_file& w) { w.beginGeometry("triangles"); }, "  geometry \"triangles\" {\n"},
        {"animation", [](tnxScene_api_file& w) { w.beginAnimation("fbx_animation", "part"); },
         "  animation \"fbx_animation\"   \"part\" {\n"},
        {"accel", [](tnxScene_api_file& w) { w.beginAccel("a"); }, "  \n  accel \"a\" {\n"},
        {"load", [](tnxScene_api_file& w) { w.beginLoad("tnxrtopt.so"); }, "  load \"tnxrtopt.so\" {\n"},
        {"light", [](tnxScene_api_file& w) { w.beginLight("sun"); }, "\n  light \"sun\" {\n"},
        {"matrix", [](tnxScene_api_file& w) { w.beginMatrix("m"); }, "  #define matrix \"m\" {\n"},
        {"material", [](tnxScene_api_file& w) { w.beginMaterial("c", true); }, "  material \"c\" {\n"},
        {"material definition", [](tnxScene_api_file& w) { w.beginMaterial("c", false); },
         "  \n  #define   material \"c\" {\n"},
        {"output", [](tnxScene_api_file& w) { w.beginOutput("a", "b", "c"); }, "  output \"a\" \"b\" \"c\" {\n"},
        {"end group", [](tnxScene_api_file& w) { w.endGroup(); }, " }\n"},
        {"use material", [](tnxScene_api_file& w) { w.useMaterial("c"); }, "  material \"c\"\n"},
        {"transform", [&](tnxScene_api_file& w) { w.transform(shifted); },
         "  transform 1 0 0 0 0 1 0 0 0 0 1 0 inf 0.25 0 1\n"},
        {"set transform", [](tnxScene_api_file& w) { w.setTransform(kIdentity); },
         "  set transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"},
        {"scale", [](tnxScene_api_file& w) { w.scale(1, 2.5, 1e39); }, "  scale 1 2.5 1e+39\n"},
        {"rotate", [](tnxScene_api_file& w) { w.rotate(0, 90, -45.5); }, "  rotate 0 90 -45.5\n"},
        {"translate", [](tnxScene_api_file& w) { w.translate(1.23456789, 0, 0); }, "  translate 1.23457 0 0\n"},
        {"id", [](tnxScene_api_file& w) { w.setId(4294967295u); }, "  id 4294967295\n"},
        {"flags", [](tnxScene_api_file& w) { w.setFlags(66560); }, "  flags 66560\n"},
        {"version", [](tnxScene_api_file& w) { w.setVersion(9); }, "  version 9\n  \n"},
        {"version -1", [](tnxScene_api_file& w) { w.setVersion(-1); }, "  version 8\n  \n"},
        {"progress", [](tnxScene_api_file& w) { w.reportProgress("half", 0.5f); }, "  progress \"half\" 0.500\n\n"},
        {"render", [](tnxScene_api_file& w) { EXPECT_TRUE(w.requestRender()); }, "  \n  render\n"},
        {"print text", [](tnxScene_api_file& w) { w.printText("%d-%s\n", 5, "x"); }, "  5-x\n"},
        {"print message", [](tnxScene_api_file& w) { w.printMessage("50%d done"); }, "  #print \"  50%d done\"\n"},
        {"print error", [](tnxScene_api_file& w) { w.printError("bad"); }, "  #error \"  bad\"\n"},
        {"attribute", [](tnxScene_api_file& w) { w.setAttribute("k", "v\n"); }, "  attribute \"k\" xX760a\n"},
        {"shader id surface", [](tnxScene_api_file& w) { w.assignShaderId(0, 5); }, "  surface 5\n"},
        {"shader id reflection", [](tnxScene_api_file& w) { w.assignShaderId(3, 2); }, "  reflection map 2\n"},
        {"shader id other role", [](tnxScene_api_file& w) { w.assignShaderId(9, 5); },
         "  // assuming surface shader\n  surface  5\n"},
        {"link shader id", [](tnxScene_api_file& w) { EXPECT_TRUE(w.linkShaderId("n", 4)); }, "  \"n\" ! 4,\n"},
        {"named shader", [](tnxScene_api_file& w) { w.beginShader("name", "type"); },
         "  #define shader \"name\" \"type\" {\n"},
        {"shader with id", [](tnxScene_api_file& w) { w.beginShaderWithId("tnx_diffuse", 3); },
         "  #define shader 3 tnx_diffuse {\n"},
        {"null blob", [](tnxScene_api_file& w) { w.assignShaderText(0, nullptr); }, ""},
        {"reserved",
         [](tnxScene_api_file& w) {
             // None of the reserved and live-connection calls writes anything. The bool-returning
             // ones report false, and the three queries return the fixed values checked below.
             w.reservedOp1();
             w.reservedOp58();
             EXPECT_FALSE(w.reservedOp64());
             EXPECT_FALSE(w.reservedOp4());
             EXPECT_FALSE(w.connectLive("localhost", 1, 4));
             EXPECT_FALSE(w.disconnectLive());
             EXPECT_EQ(w.reservedQuery51(), 10);
             EXPECT_EQ(w.reservedQuery52(), 10);
             EXPECT_EQ(w.reservedQuery53(), 0);
         },
         ""},
    };
    // Each case gets a fresh capture. The two nested loads raise the depth to 2, and the take()
    // before the run throws away their bytes, so only the case's own output is compared.
    for (const StatementCase& s : cases) {
        SCOPED_TRACE(s.label);
        WriterCapture c;
        c.indentOn();
        c.writer->beginLoad("a");
        c.writer->beginLoad("b");
        c.take();
        s.run(*c.writer);
        EXPECT_EQ(c.take(), s.bytes);
    }
}

// What the scene client and the file source write first, at depth 0.
TEST(SceneFileWriterStatements, PreambleAtTheTop)
{
    // printText formats its arguments, while printMessage keeps "100%" literally inside quotes.
    // Version -1 writes 8 followed by a blank line.
    WriterCapture c;
    c.writer->printText("// %s %d\n", "header", 1);
    c.writer->printMessage("banner 100%");
    c.writer->setVersion(-1);
    EXPECT_EQ(c.take(), "// header 1\n#print \"banner 100%\"\nversion 8\n\n");
}

// Each block's parameter form, and that its end restores the one before.
TEST(SceneFileWriterStatements, ParameterFormFollowsTheBlocks)
{
    WriterCapture c;
    c.indentOn();
    const int32_t one = 1;
    // Discards anything pending, writes one int parameter and returns just that statement. The
    // leading spaces therefore show the current depth.
    auto param = [&] {
        c.take();
        c.writer->setParameter("p", kInt, &one);
        return c.take();
    };
    // There are two forms. The quoted form with a trailing comma is used at the top, in geometry,
    // in material and in output. The bare form, name then value, is used in group, load and
    // object.
    EXPECT_EQ(param(), "\"p\" 1,\n");  // top of the file
    c.writer->beginGroup("g", true);
    EXPECT_EQ(param(), " p 1\n");
    // Load keeps the group's bare form; only the indentation grows.
    c.writer->beginLoad("m");  // keeps the form
    EXPECT_EQ(param(), "  p 1\n");
    // Geometry switches to the quoted form, and material inside it keeps that form.
    c.writer->beginGeometry("k");
    EXPECT_EQ(param(), "   \"p\" 1,\n");
    c.writer->beginMaterial("c", true);  // keeps the form
    EXPECT_EQ(param(), "    \"p\" 1,\n");
    c.writer->endMaterial();
    // After endMaterial the geometry's form is back; the object then switches to bare at depth 4.
    c.writer->beginObject("o", true);
    EXPECT_EQ(param(), "    p 1\n");
    // Output switches to the quoted form without saving the one before. Its end therefore always
    // returns the bare form, not whatever was active outside it.
    c.writer->beginOutput("a", "b", "c");  // not saved
    EXPECT_EQ(param(), "     \"p\" 1,\n");
    c.writer->endOutput();  // always ends in the bare form
    EXPECT_EQ(param(), "    p 1\n");
    // endObject restores the geometry's quoted form at depth 3, so the object had saved it.
    c.writer->endObject();
    EXPECT_EQ(param(), "   \"p\" 1,\n");
    c.writer->endGeometry();
    EXPECT_EQ(param(), "  p 1\n");
    c.writer->endLoad();
    c.writer->endGroup();
    // Once every block is closed, the top-level quoted form returns.
    EXPECT_EQ(param(), "\"p\" 1,\n");
    // endAnimation with no animation open returns 0.
    EXPECT_EQ(c.writer->endAnimation(), 0);
}

// --- top-level blocks ---------------------------------------------------

TEST(SceneFileWriterTopBlocks, OpenAtTheTopAndInAGroup)
{
    WriterCapture c;
    c.indentOn();
    // Options, image and camera may open at the top level. Each returns true and is preceded by a
    // blank line.
    EXPECT_TRUE(c.writer->beginOptions());
    EXPECT_EQ(c.take(), "\noptions {\n");
    c.writer->endOptions();
    EXPECT_EQ(c.take(), "}\n");
    EXPECT_TRUE(c.writer->beginImage());
    EXPECT_EQ(c.take(), "\nimage {\n");
    c.writer->endImage();
    // A camera with a null name is written with no name.
    EXPECT_TRUE(c.writer->beginCamera(nullptr));
    c.writer->endCamera();
    EXPECT_EQ(c.take(), "}\n\ncamera {\n}\n");
    c.writer->beginGroup("g", true);
    c.take();
    // Inside a group the camera is written at the group's depth of one, with a single space before
    // the blank line.
    EXPECT_TRUE(c.writer->beginCamera("v"));
    EXPECT_EQ(c.take(), " \n camera \"v\" {\n");
    const int32_t yes = 1;
    // Bools are written as "on", and in bare form inside the camera.
    c.writer->setParameter("ortho", kBool, &yes);
    EXPECT_EQ(c.take(), "  ortho on\n");
    c.writer->endCamera();
    EXPECT_EQ(c.take(), " }\n");
    // The end leaves the quoted form, whatever was around the camera.
    c.writer->setParameter("p", kBool, &yes);
    EXPECT_EQ(c.take(), " \"p\" on,\n");
}

TEST(SceneFileWriterTopBlocks, RefusedWhileAnotherOrAnObjectIsOpen)
{
    WriterCapture c;
    c.indentOn();
    c.writer->beginObject("o", true);
    c.take();
    // While an object is open, all three top-level begins return false and write nothing.
    EXPECT_FALSE(c.writer->beginCamera("v"));
    EXPECT_FALSE(c.writer->beginOptions());
    EXPECT_FALSE(c.writer->beginImage());
    EXPECT_EQ(c.take(), "");
    c.writer->endObject();
    EXPECT_EQ(c.take(), "}\n");
    // After endObject a camera may open, but a second camera or an options block is refused while
    // it stays open.
    EXPECT_TRUE(c.writer->beginCamera("v"));
    EXPECT_FALSE(c.writer->beginCamera("w"));
    EXPECT_FALSE(c.writer->beginOptions());
    c.take();
    // A refused begin leaves the depth alone.
    c.writer->printText("%s", "");
    // An empty printText still writes the indentation, and the single space proves the depth is 1.
    EXPECT_EQ(c.take(), " ");
}

TEST(SceneFileWriterTopBlocks, ForeignEndClosesTheStateButWritesNothing)
{
    WriterCapture c;
    c.indentOn();
    EXPECT_TRUE(c.writer->beginOptions());
    c.take();
    // endCamera while options is open writes nothing but clears the open-block state, so the next
    // camera is accepted.
    c.writer->endCamera();
    EXPECT_EQ(c.take(), "");
    EXPECT_TRUE(c.writer->beginCamera("v"));
    // The options block's depth was not undone.
    EXPECT_EQ(c.take(), " \n camera \"v\" {\n");
}

TEST(SceneFileWriterTopBlocks, ObjectTakesOverWhateverWasOpen)
{
    WriterCapture c;
    // Output is not checked here, only which begins are accepted while the object is or is not
    // open.
    EXPECT_TRUE(c.writer->beginCamera("v"));
    c.writer->beginObject("o", true);
    EXPECT_FALSE(c.writer->beginOptions());
    c.writer->endObject();
    EXPECT_TRUE(c.writer->beginOptions());
}

TEST(SceneFileWriterTopBlocks, ModifyCamera)
{
    WriterCapture c;
    c.indentOn();
    // modifyCamera writes "#modify" before the camera block and opens it like beginCamera.
    EXPECT_TRUE(c.writer->modifyCamera("v"));
    EXPECT_EQ(c.take(), "#modify \ncamera \"v\" {\n");
    // The refused second call returns false, yet the expected bytes still hold " #modify " from
    // it.
    EXPECT_FALSE(c.writer->modifyCamera("w"));
    EXPECT_EQ(c.take(), " #modify ");
    c.writer->endCamera();
    EXPECT_EQ(c.take(), "}\n");
}

TEST(SceneFileWriterTopBlocks, GoToTheFileFromInsideACapture)
{
    WriterCapture c;
    // An unnamed shader starts a capture. The camera opened next is written to the file, and the
    // blob keeps only the shader's opening line.
    c.writer->beginShader(nullptr, "t");
    TextBlob* blob = c.writer->shaderText();
    EXPECT_TRUE(c.writer->beginCamera("v"));
    const int32_t two = 2;
    c.writer->setParameter("n", kInt, &two);
    c.writer->endCamera();
    EXPECT_EQ(c.take(), "\ncamera \"v\" {\nn 2\n}\n");
    EXPECT_EQ(blobBytes(blob), "\"t\" {\n");
}

// --- shaders ------------------------------------------------------------

TEST(SceneFileWriterShaders, CaptureAndAssign)
{
    WriterCapture c;
    c.indentOn();
    c.writer->beginMaterial("color", true);
    c.take();
    // Inside a material, an unnamed shader goes only into the blob. The blob pointer stays the
    // same through endShader, and the file gets nothing.
    EXPECT_TRUE(c.writer->beginShader(nullptr, "tnx_diffuse"));
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    c.writer->setParameter("diffuse", kFloat3, grey);
    TextBlob* during = c.writer->shaderText();
    c.writer->endShader();
    TextBlob* after = c.writer->shaderText();
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during, after);
    EXPECT_EQ(c.take(), "");
    EXPECT_EQ(during->binary, 0);
    // The captured text has no newline after its closing brace; the assignment adds it.
    EXPECT_EQ(blobBytes(during), "\"tnx_diffuse\" {\n \"diffuse\" 0.5 0.5 0.5,\n}");

    // Role 7 has no name of its own, so it falls back to surface with a comment line. The blob
    // text is re-indented one level deeper than the material.
    c.writer->assignShaderText(7, during);
    EXPECT_EQ(c.take(), " // assuming surface shader\n surface  \"tnx_diffuse\" {\n  \"diffuse\" 0.5 0.5 0.5,\n } \n");
    // Role 1 is written as shadow, with the same re-indented blob.
    c.writer->assignShaderText(1, during);
    EXPECT_EQ(c.take(), " shadow  \"tnx_diffuse\" {\n  \"diffuse\" 0.5 0.5 0.5,\n } \n");

    // A named shader leaves the captured blob current.
    c.writer->beginShader("named", "tnx_glossy");
    // A named shader is written to the file as a definition rather than captured.
    c.writer->endShader();
    EXPECT_EQ(c.writer->shaderText(), during);
    EXPECT_EQ(c.take(), " #define shader \"named\" \"tnx_glossy\" {\n }\n");
}

TEST(SceneFileWriterShaders, LinkTextAndBlobParameter)
{
    WriterCapture c;
    c.indentOn();
    // The blob captured here is later used in two ways: linked into a named shader, and given as a
    // camera parameter.
    c.writer->beginShader(nullptr, "tex");
    const int32_t one = 1;
    c.writer->setParameter("a", kInt, &one);
    c.writer->endShader();
    TextBlob* blob = c.writer->shaderText();

    c.writer->beginShader("outer", "mix");
    c.take();
    // A link writes the input name, "!", the blob inline and a trailing comma, in the quoted form
    // of the enclosing shader.
    EXPECT_TRUE(c.writer->linkShaderText("input", blob));
    EXPECT_EQ(c.take(), " \"input\" !  \"tex\" {\n  \"a\" 1,\n } ,\n");
    c.writer->endShader();

    EXPECT_TRUE(c.writer->beginCamera("v"));
    c.take();
    // kTextBlob takes the address of the blob pointer. Inside the camera it is written in bare
    // form with the blob one level deeper.
    EXPECT_TRUE(c.writer->setParameter("reflection map", kTextBlob, &blob));
    EXPECT_EQ(c.take(), " reflection map   \"tex\" {\n   \"a\" 1,\n  }\n");
}

// Nested captures: the inner end keeps capturing into the inner blob until
// popShaderText brings the outer blob back.
TEST(SceneFileWriterShaders, NestedCaptureWithPushAndPop)
{
    WriterCapture c;
    c.indentOn();
    const int32_t one = 1;
    c.writer->beginShader(nullptr, "o");
    TextBlob* outer = c.writer->shaderText();
    // pushShaderText before the inner begin keeps the outer blob for later. The inner endShader
    // leaves the inner blob current until popShaderText.
    c.writer->pushShaderText();
    c.writer->beginShader(nullptr, "i");
    TextBlob* inner = c.writer->shaderText();
    c.writer->setParameter("a", kInt, &one);
    c.writer->endShader();
    EXPECT_EQ(c.writer->shaderText(), inner);
    c.writer->popShaderText();
    EXPECT_EQ(c.writer->shaderText(), outer);
    // Linking into the outer blob copies the inner text at the outer blob's depth.
    c.writer->linkShaderText("inner", inner);
    c.writer->endShader();
    EXPECT_EQ(blobBytes(inner), "\"i\" {\n \"a\" 1,\n}");
    EXPECT_EQ(blobBytes(outer), "\"o\" {\n \"inner\" !  \"i\" {\n  \"a\" 1,\n } ,\n}");
    EXPECT_EQ(c.take(), "");
    // Back outside: statements go to the file again.
    c.writer->setParameter("b", kInt, &one);
    EXPECT_EQ(c.take(), "\"b\" 1,\n");
}

// --- streamed arrays ----------------------------------------------------

class StreamedArray : public ::testing::Test {
protected:
    void open(bool binary)
    {
        // Each open replaces the previous capture, so a loop can start over with a new binary
        // choice. The group and animation put the depth at 2, and take() drops their bytes.
        c.reset(new WriterCapture(binary));
        c->indentOn(binary);
        c->writer->beginGroup("g", true);
        c->writer->beginAnimation("fbx_animation", "g");
        c->take();
    }
    std::unique_ptr<WriterCapture> c;
};

TEST_F(StreamedArray, IntsInTextSixPerLine)
{
    open(false);
    // In text form, ints go six to a line, separated by commas, with " ]," closing the last line.
    EXPECT_TRUE(c->writer->beginArray("timestamps"));
    for (int32_t i = 0; i < 13; ++i)
        c->writer->addArrayElement(kInt, &i);
    c->writer->endArray();
    EXPECT_EQ(c->take(), "  \"timestamps\" [\n   0, 1, 2, 3, 4, 5,\n   6, 7, 8, 9, 10, 11,\n   12 ],\n");
    // The depth is back: the next statement is at the animation's depth.
    const int32_t one = 1;
    c->writer->setParameter("n", kInt, &one);
    EXPECT_EQ(c->take(), "  \"n\" 1,\n");
}

TEST_F(StreamedArray, PointsInTextTwoPerLine)
{
    open(false);
    // Three-float elements go two to a line.
    c->writer->beginArray("pts");
    for (int i = 0; i < 3; ++i) {
        const float p[3] = {float(i), float(i), 0.5f};
        c->writer->addArrayElement(kFloat3, p);
    }
    c->writer->endArray();
    EXPECT_EQ(c->take(), "  \"pts\" [\n   0 0 0.5, 1 1 0.5,\n   2 2 0.5 ],\n");
}

TEST_F(StreamedArray, MatricesStayTextAndAreNarrowed)
{
    // Binary is on, yet matrices are still written as text, with 1/3 shortened to six significant
    // digits.
    open(true);
    double m[16];
    std::copy(kIdentity, kIdentity + 16, m);
    m[12] = 1.0 / 3.0;
    c->writer->beginArray("matrices");
    c->writer->addArrayElement(kMatrix, kIdentity);
    c->writer->addArrayElement(kMatrix, m);
    c->writer->endArray();
    EXPECT_EQ(c->take(),
              "  \"matrices\" [\n   1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1, 1 0 0 0 0 1 0 0 0 0 1 0 0.333333 0 0 1 ],\n");
}

TEST_F(StreamedArray, TextsAreQuoted)
{
    open(false);
    c->writer->beginArray("names");
    const char* a = "a";
    // Both string kinds are written as quoted elements; the one holding a newline comes out in the
    // writer's escaped form.
    c->writer->addArrayElement(kStringPtr, &a);
    c->writer->addArrayElement(kString, "b\n");
    c->writer->endArray();
    EXPECT_EQ(c->take(), "  \"names\" [\n   \"a\", xX620a ],\n");
}

// One binary streamed case: the element kind, the raw 32-bit words to feed, how many words make
// one element, and the block's tag word.
struct StreamedBlockCase {
    const char* label;
    unsigned kind;
    std::vector<uint32_t> words;  // what the elements hold, word by word
    int wordsPerElement;
    uint32_t tag;
};

TEST_F(StreamedArray, BinaryBlocksByTable)
{
    // The floats are copied as raw words so the expected block can be built from the same bits.
    const float f[] = {1.5f, -2, 0.25f, 7, 8, 9};
    std::vector<uint32_t> floatWords(6);
    std::memcpy(floatWords.data(), f, sizeof f);
    // The three-float case feeds the six words as two elements. The block count is still 6, the
    // number of words, as the expected bytes use words.size().
    const StreamedBlockCase cases[] = {
        {"ints", kInt, {0, 40, 0xffffffffu}, 1, 0x69030201u},
        {"floats", kFloat, floatWords, 1, 0x66030201u},
        {"points count floats", kFloat3, floatWords, 3, 0x63030201u},
    };
    for (const StreamedBlockCase& s : cases) {
        SCOPED_TRACE(s.label);
        open(true);
        c->writer->beginArray("a");
        // Each call is passed a pointer into the words, advancing by wordsPerElement.
        for (size_t i = 0; i < s.words.size(); i += size_t(s.wordsPerElement))
            c->writer->addArrayElement(s.kind, &s.words[i]);
        c->writer->endArray();
        // Expected layout: the tag word, a count word, then the words, all little-endian, then "
        // ],".
        EXPECT_EQ(c->take(), "  \"a\" [\n   " + leWord(s.tag) + leBytes(std::vector<int32_t>{int32_t(s.words.size())}) +
                                 leBytes(s.words) + " ],\n");
        // The words are cleared: an empty array that follows has no block.
        c->writer->beginArray("b");
        c->writer->endArray();
        EXPECT_EQ(c->take(), "  \"b\" [\n    ],\n");
    }
}

// --- a whole scene ------------------------------------------------------

void writeExample(tnxScene_api_file& w)
{
    // A group with flags, a camera inside it, and an object holding a two-array geometry and a
    // material whose captured shader is assigned as surface. A transform follows, and the group is
    // then closed.
    w.beginGroup("asm", true);
    w.setFlags(32768);
    w.beginCamera("view");
    w.setParameter("projection", kString, "orthographic");
    w.endCamera();
    w.beginObject("part", true);
    w.beginGeometry("triangles");
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ArrayValue vertices{points, 3};
    // The kind is given as a raw number rather than as kArrayBit with a kind name; the binary test
    // shows the block this produces.
    w.setParameter("vertices", 0x8001, &vertices);
    const int32_t indices[3] = {0, 1, 2};
    ArrayValue triangles{indices, 3};
    w.setParameter("triangles", 0x8006, &triangles);
    w.endGeometry();
    w.beginMaterial("color", true);
    w.beginShader(nullptr, "tnx_diffuse");
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    w.setParameter("diffuse", kFloat3, grey);
    w.endShader();
    w.assignShaderText(0, w.shaderText());
    w.endMaterial();
    w.endObject();
    w.transform(kIdentity);
    w.endGroup();
}

// Shared text before and after the two geometry arrays, so the binary test only has to build the
// array bytes.
const char* const kExampleHead = examplescene::kHead;
const char* const kExampleTail = examplescene::kTail;

TEST(SceneFileWriterScene, ExampleInText)
{
    WriterCapture c;
    // Text arrays; the whole output must match the example text exactly.
    c.indentOn(false);
    writeExample(*c.writer);
    EXPECT_EQ(c.all(), examplescene::withTextArrays());
}

TEST(SceneFileWriterScene, ExampleWithBinaryBlocks)
{
    WriterCapture c;
    c.indentOn(true);
    writeExample(*c.writer);
    // Count 9 for three points: in binary, three-float arrays count floats, not points.
    const std::string vertices =
        leWord(0x63030201u) + leBytes(std::vector<int32_t>{9}) + leBytes(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
    const std::string triangles =
        leWord(0x69030201u) + leBytes(std::vector<int32_t>{3}) + leBytes(std::vector<int32_t>{0, 1, 2});
    // ArrayValue parameters in binary form are written as " [ " block "] ,", unlike the streamed
    // "[\n ... ]," form.
    EXPECT_EQ(c.all(), std::string(kExampleHead) + "   \"vertices\" [ " + vertices + "] ,\n" + "   \"triangles\" [ " +
                           triangles + "] ,\n" + kExampleTail);
}

}  // namespace
