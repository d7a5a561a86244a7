// Malformed input: a ParseError with the place of the fault, never a crash
// and never a read outside the given bytes.
#include "scene_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

using scenereader::parseBytes;
using scenereader::ParseError;

namespace {

// Reads the statements every node offers; damaged values may only raise
// QueryError.
void queryAll(const scenereader::Node& node)
{
    // Each accessor sits in its own try, so a QueryError from one does not skip the rest. Any
    // other exception escapes and fails the calling test.
    try {
        node.flags();
    } catch (const scenereader::QueryError&) {
    }
    try {
        node.id();
    } catch (const scenereader::QueryError&) {
    }
    try {
        // transform() is asked for only when hasTransform() reports one.
        if (node.hasTransform())
            node.transform();
    } catch (const scenereader::QueryError&) {
    }
    // Recurses into every child, so values deep in the tree are read too.
    for (const scenereader::Node& child : node.children)
        queryAll(child);
}

// Parses exactly the given bytes from a heap buffer of that size, so that the
// address sanitizer sees any read past the end.
void parseExact(const std::string& bytes)
{
    // The buffer holds exactly the input with no terminating NUL, so the reader must stop at the
    // given size. The copy is skipped for empty input.
    std::unique_ptr<char[]> exact(new char[bytes.size()]);
    if (!bytes.empty())
        std::memcpy(exact.get(), bytes.data(), bytes.size());
    // Parsing and querying both happen while the exact-size buffer is alive. unique_ptr frees it
    // when the function returns or throws.
    queryAll(parseBytes(exact.get(), bytes.size()).root());
}

// line is 1-based. offset is the byte position from the start of the whole input, not from the
// start of the line.
struct BadCase {
    const char* label;
    std::string bytes;
    size_t line;
    size_t offset;
};

// Builds four little-endian bytes, low byte first: 5 gives 05 00 00 00, and 0xffffffff gives four
// 0xff bytes.
std::string le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

TEST(SceneReaderErrors, MalformedInputNamesLineAndOffset)
{
    const BadCase cases[] = {
        {"unclosed block", "group \"g\" {\n flags 1\n", 3, 21},
        {"stray brace", "version 9\n}\n", 2, 10},
        {"unterminated string", "group \"g {\n}\n", 1, 6},
        {"quoted param without comma", "geometry \"t\" {\n\"a\" 1\n}\n", 2, 20},
        {"odd hex digits", "group xX414 {\n}\n", 1, 6},
        {"unknown directive", "#include \"x\"\n", 1, 0},
        {"unknown definition", "#define light \"l\" {\n}\n", 1, 8},
        {"word in a value", "group \"g\" {\n a 1 two\n}\n", 2, 17},
        {"missing array end", "group \"g\" {\n a [ 1,2\n", 2, 15},
        {"mixed element sizes", "group \"g\" {\n a [ 1 2,3 ] \n}\n", 2, 23},
        {"texts mixed with numbers", "group \"g\" {\n a [ \"x\",1 ] \n}\n", 2, 15},
        {"block tag unknown", "group \"g\" {\n a [ \x01\x02\x03z" + le32(0) + "] \n}\n", 2, 17},
        {"block runs past the end", "group \"g\" {\n a [ \x01\x02\x03i" + le32(5) + "abcd", 2, 17},
        {"negative block count", "group \"g\" {\n a [ \x01\x02\x03i" + le32(0xffffffffu) + "] \n}\n", 2, 17},
        {"point block not in triples",
         "group \"g\" {\n a [ \x01\x02\x03"
         "c" +
             le32(2) + "12345678] \n}\n",
         2, 17},
        {"truncated block header", std::string("group \"g\" {\n a [ \x01\x02\x03", 19), 2, 17},
        {"unterminated message", "#print \"no end", 1, 0},
        {"modify without camera", "#modify group \"g\" {\n}\n", 1, 8},
        {"control byte", std::string("group \"g\" {\n \x01\n}\n"), 2, 13},
        {"shader id without number", "geometry \"g\" {\n\"s\" ! x,\n}\n", 2, 21},
        {"define shader without brace", "#define shader 3 tnx_x\n", 1, 15},
        {"shader id out of range", "#define shader 1e99 tnx_x {\n}\n", 1, 15},
        {"shader id not a number", "#define shader nan tnx_x {\n}\n", 1, 15},
    };
    // SCOPED_TRACE tags any failure with the case label. ADD_FAILURE is reached only if parsing
    // returns normally, and the message text must carry the same line number.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            parseExact(c.bytes);
            ADD_FAILURE() << "no ParseError";
        } catch (const ParseError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos);
        }
    }
}

TEST(SceneReaderErrors, EmptyAndBlankInputAreEmptyScenes)
{
    // A null pointer with size 0 is accepted and yields an empty root. Input made only of spaces,
    // tabs, carriage returns and newlines yields no children.
    EXPECT_TRUE(parseBytes(nullptr, 0).root().params.empty());
    EXPECT_TRUE(parseBytes("").root().children.empty());
    EXPECT_TRUE(parseBytes(" \n\n\t\r\n").root().children.empty());
}

TEST(SceneReaderErrors, DeepNestingIsRefusedNotOverflowed)
{
    // 100000 unclosed groups must end in ParseError rather than a stack overflow. The second input
    // nests shader link blocks, a quoted name and brace followed by a ! link, to the same depth.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "group \"g\" {\n";
    EXPECT_THROW(parseBytes(deep), ParseError);
    std::string blobs = "group \"g\" {\n s ";
    for (int i = 0; i < 100000; ++i)
        blobs += "\"t\" {\n\"l\" ! ";
    EXPECT_THROW(parseBytes(blobs), ParseError);
    // 100 balanced levels stay within the allowed depth and parse without error.
    std::string fine;
    for (int i = 0; i < 100; ++i)
        fine += "group \"g\" {\n";
    for (int i = 0; i < 100; ++i)
        fine += "}\n";
    EXPECT_NO_THROW(parseBytes(fine));
}

// A scene with every construct, binary blocks included; every prefix and many
// byte mutations of it must parse or fail with ParseError.
std::string richScene()
{
    // The group name is written in hex form and is later found as "A\n". Its own id statement is
    // the last line, after the object's id 1 and a numbered shader definition.
    std::string s = "//---tarnix:dal:7---\n\n#print \"banner\"\nversion 9\n\n"
                    "load \"tnxrtopt.so\" {\n\"import_mode\" on,\n\"meter_scale\" 1,\n}\n"
                    "\ncamera \"c\" {\n projection \"orthographic\"\n window 0 0 1 1\n"
                    " reflection map   \"tnx_envmap\" {\n   \"texture\" \"startup.hdr\",\n  }\n position 0 0 0\n}\n"
                    "\ngroup xX410a {\n flags 32768\n object \"o\" {\n  id 1\n  geometry \"triangles\" {\n"
                    "   \"vertices\" [ \x01\x02\x03\x63" +
                    le32(3) +
                    "\0\0\x80?\0\0\0@\0\0@@] ,\n"
                    "   \"uv_tex\" [ 0,1,2,3,4,5,6,7,8,\n   9 ] ,\n"
                    "   \"d\" [ \x01\x02\x03r" +
                    le32(1) + std::string(8, '\0') +
                    "] ,\n"
                    "  }\n  material \"m\" {\n   surface    \"tnx_diffuse\" {\n    \"diffuse\" 0.5 0.5 0.5,\n"
                    "    \"l\" ! 3,\n   }   \n  }\n }\n"
                    " animation \"fbx_animation\"  \"o\" {\n  \"matrices\" [\n   1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ],\n"
                    "  \"timestamps\" [\n   \x01\x02\x03i" +
                    le32(1) + le32(0) +
                    " ],\n }\n"
                    " transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                    " #define shader 3 tnx_plastic {\n }\n id 2\n}\n";
    return s;
}

TEST(SceneReaderErrors, EveryPrefixParsesOrFailsCleanly)
{
    std::string scene = richScene();
    ASSERT_NO_THROW(parseBytes(scene));
    // The group reports id 2 from its own id statement, not the object's id 1.
    EXPECT_EQ(parseBytes(scene).findGroup("A\n")->id(), 2u);
    // Parses every truncation from 0 bytes to one short of the whole, each from an exact-size
    // buffer. A reported offset may equal n, the end of the given bytes, but never go past it.
    for (size_t n = 0; n < scene.size(); ++n) {
        try {
            parseExact(scene.substr(0, n));
        } catch (const ParseError& e) {
            EXPECT_LE(e.offset(), n);
        }
    }
}

TEST(SceneReaderErrors, MutatedBytesParseOrFailCleanly)
{
    std::string scene = richScene();
    // A fixed seed makes every round repeatable, so a failing mutation can be reproduced.
    std::mt19937 random(12345);
    const char specials[] = {'"', '{', '}', '[', ']', ',', '\n', '\x01', '!', '#', ' ', 'x', 'X', '0', '\xff'};
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = scene;
        // Makes one to four edits per round. Each edit either overwrites a byte with a
        // syntax-bearing one, erases 1 to 8 bytes (erase clamps at the end of the string), or
        // overwrites a byte with a random one.
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % mutated.size();
            switch (random() % 3) {
            case 0:
                mutated[at] = specials[random() % sizeof specials];
                break;
            case 1:
                mutated.erase(at, 1 + random() % 8);
                break;
            default:
                mutated[at] = static_cast<char>(random());
                break;
            }
            // Stops editing once the string is empty, since the next position would take a modulo
            // by zero.
            if (mutated.empty())
                break;
        }
        try {
            // Only ParseError is tolerated. Any other exception, or an out-of-bounds read caught
            // by the sanitizer, fails the test.
            parseExact(mutated);
        } catch (const ParseError&) {
        }
    }
}

}  // namespace
