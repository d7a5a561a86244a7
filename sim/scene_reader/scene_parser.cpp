// Parser of scene files: statements, blocks, quoted and hex strings, values,
// text arrays and binary array blocks, captured shader text.
//
// Every byte access goes through peek/at, which check the bounds, so input
// from a socket cannot make the parser read outside the buffer. Nesting is
// limited so that hostile input cannot exhaust the stack.
#include "scene_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace scenereader {

namespace {

// Counts parseBody calls, the root included, so at most 255 blocks (shader bodies among them) can
// nest below the root.
constexpr int kMaxDepth = 256;

// A bare statement starting with one of these words becomes a block only when a '{' follows on the
// same line.
const char* const kBlockKeywords[] = {"group", "object",   "geometry", "animation", "accel",  "load",
                                      "light", "material", "output",   "options",   "camera", "image"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isWordChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// Callers only pass bytes that isHexDigit accepted, so anything that is not a digit or lowercase
// letter here is an uppercase 'A' to 'F'.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isBlockKeyword(const std::string& word)
{
    for (const char* keyword : kBlockKeywords) {
        if (word == keyword)
            return true;
    }
    return false;
}

// Fills name and type from the quoted arguments of a block.
void nameBlock(Node& node)
{
    // For example, geometry "mesh" { sets only type to mesh, animation "t" "walk" { sets type t
    // and name walk, shader "s" "kind" sets name s and type kind, and group "g" { sets name g;
    // extra arguments are kept in args but not used for naming.
    const std::vector<std::string>& args = node.args;
    if (node.kind == "geometry") {
        if (!args.empty())
            node.type = args[0];
    } else if (node.kind == "animation") {
        if (!args.empty())
            node.type = args[0];
        if (args.size() > 1)
            node.name = args[1];
    } else if (node.kind == "shader") {
        if (!args.empty())
            node.name = args[0];
        if (args.size() > 1)
            node.type = args[1];
    } else if (!args.empty()) {
        node.name = args[0];
    }
}

// One token of a value: a number, on/off, a text, bytes, an array or a shader.
struct Token {
    // number is set only for a bare number token, and it lets combine join neighbouring bare
    // numbers into one Numbers value.
    Value value;
    bool number = false;
};

// One forward pass over a borrowed buffer, with pos_ as the only cursor; every text is copied into
// the nodes, so the buffer need only live until run returns.
class Parser {
public:
    Parser(const char* data, size_t size) : data_(data), size_(size) {}

    // The root body is not closed: it ends at the end of the input, and a '}' at top level fails.
    Scene run()
    {
        Node root;
        root.kind = "scene";
        parseBody(root, false);
        return Scene(std::move(root));
    }

private:
    const char* data_;
    size_t size_;
    size_t pos_ = 0;
    int depth_ = 0;

    // --- bytes -------------------------------------------------------------

    bool atEnd() const { return pos_ >= size_; }
    // Past the end this yields '\0', which a real input byte can also be, so checks that must not
    // mistake the end for a byte (expect, parseBlockHeader, parseToken) also test atEnd.
    char peek(size_t ahead = 0) const { return pos_ + ahead < size_ ? data_[pos_ + ahead] : '\0'; }
    // Relies on pos_ never passing size_, since the subtraction is unsigned.
    bool has(size_t count) const { return size_ - pos_ >= count; }
    bool startsWith(const char* text) const
    {
        size_t n = std::strlen(text);
        return has(n) && std::memcmp(data_ + pos_, text, n) == 0;
    }

    [[noreturn]] void fail(const std::string& message) const { failAt(message, pos_); }
    [[noreturn]] void failAt(const std::string& message, size_t offset) const
    {
        if (offset > size_)
            offset = size_;
        size_t line = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (data_[i] == '\n')
                ++line;
        }
        throw ParseError(message, offset, line);
    }

    // Printable ASCII is shown quoted, as in 'x'; any other byte is shown as "byte 0x.." so
    // control bytes never reach the message text.
    std::string describeHere() const
    {
        if (atEnd())
            return "end of input";
        unsigned char c = static_cast<unsigned char>(peek());
        if (c >= 0x20 && c < 0x7f)
            return std::string("'") + static_cast<char>(c) + "'";
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02x", c);
        return std::string("byte ") + buffer;
    }

    // Blanks stay within a line; skipSpace below also crosses line breaks and is used only between
    // statements and inside arrays.
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++pos_;
    }
    void skipSpace()
    {
        while (!atEnd() && isSpace(peek()))
            ++pos_;
    }
    // After blanks: at a line end (consumed, with a preceding CR) or the input's end.
    bool takeLineEnd()
    {
        // A CR is consumed only when an LF follows it, and then both go; a CR on its own returns
        // false.
        skipBlanks();
        if (atEnd())
            return true;
        if (peek() == '\r' && peek(1) == '\n')
            ++pos_;
        if (peek() == '\n') {
            ++pos_;
            return true;
        }
        return false;
    }
    // Unlike takeLineEnd, nothing is consumed, and a CR on its own counts as a line end.
    bool atLineEnd() const
    {
        size_t p = pos_;
        while (p < size_ && isBlank(data_[p]))
            ++p;
        return p >= size_ || data_[p] == '\n' || data_[p] == '\r';
    }
    // Without the atEnd test, a '\0' expected at the end would match the padding that peek
    // returns.
    void expect(char c, const std::string& what)
    {
        if (peek() != c || atEnd())
            fail(std::string("expected ") + what + ", found " + describeHere());
        ++pos_;
    }

    // --- lexical pieces ----------------------------------------------------

    // "xX" then hex digits that end at a non-word byte.
    bool atHex(char marker) const
    {
        // The capital X is required and the digits must end at a non-word byte, so xX0aff is hex
        // text while xX0g is not and is read as a word. A bare xX followed by a blank counts, and
        // reads as an empty text.
        if (peek() != marker || peek(1) != 'X')
            return false;
        size_t p = pos_ + 2;
        while (p < size_ && isHexDigit(data_[p]))
            ++p;
        return p >= size_ || !isWordChar(data_[p]);
    }
    bool atString() const { return peek() == '"' || atHex('x'); }

    // Two digits make one byte, high digit first: xX0aff gives the bytes 0x0a and 0xff. An odd
    // count fails at the start of the text.
    std::string readHex()
    {
        size_t start = pos_;
        pos_ += 2;
        size_t digits = pos_;
        while (!atEnd() && isHexDigit(peek()))
            ++pos_;
        size_t count = pos_ - digits;
        if (count % 2 != 0)
            failAt("odd number of hex digits", start);
        std::string bytes;
        bytes.reserve(count / 2);
        for (size_t i = digits; i < pos_; i += 2) {
            bytes.push_back(static_cast<char>(hexValue(data_[i]) * 16 + hexValue(data_[i + 1])));
        }
        return bytes;
    }

    // A quoted text (no line break inside) or an "xX" hex text.
    std::string readString()
    {
        // There are no escapes: the text ends at the next quote, so a quoted text can never
        // contain a quote itself.
        if (peek() != '"')
            return readHex();
        size_t start = pos_;
        ++pos_;
        size_t begin = pos_;
        while (!atEnd() && peek() != '"') {
            if (peek() == '\n' || peek() == '\r')
                failAt("line break inside a quoted text", start);
            ++pos_;
        }
        if (atEnd())
            failAt("unterminated quoted text", start);
        std::string text(data_ + begin, pos_ - begin);
        ++pos_;
        return text;
    }

    // A bare word: up to a blank, line break, quote, comma, bracket or brace.
    std::string readWord()
    {
        // Returns an empty word when it starts on a stop byte; callers turn that into an error
        // that names the byte.
        size_t begin = pos_;
        while (!atEnd()) {
            char c = peek();
            if (isSpace(c) || c == '"' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}')
                break;
            ++pos_;
        }
        return std::string(data_ + begin, pos_ - begin);
    }

    // A single leading plus is removed for from_chars, so "+2.5" gives 2.5 and "++2" is rejected;
    // the whole word must be used, so "12abc" is not a number while "1e3" gives 1000.
    static bool parseNumber(const std::string& word, double& number)
    {
        if (word.empty())
            return false;
        const char* first = word.data();
        const char* last = first + word.size();
        if (*first == '+')
            ++first;  // from_chars takes no plus sign
        if (first == last || *first == '+')
            return false;
        auto result = std::from_chars(first, last, number);
        return result.ec == std::errc() && result.ptr == last;
    }

    // --- structure ---------------------------------------------------------

    void enter()
    {
        // Each parseBody call enters, and the failure unwinds by exception, so depth_ never has to
        // be restored after an error.
        if (++depth_ > kMaxDepth)
            fail("blocks nested deeper than " + std::to_string(kMaxDepth));
    }
    void leave() { --depth_; }

    // A node's params and children share one counter: the next seq is the number of items already
    // stored, so three params and one child give seq 4 to the next item.
    static size_t nextSeq(const Node& node) { return node.params.size() + node.children.size(); }

    static void addParam(Node& node, std::string name, Value value, bool quoted)
    {
        Param param;
        param.name = std::move(name);
        param.value = std::move(value);
        param.quoted = quoted;
        param.seq = nextSeq(node);
        node.params.push_back(std::move(param));
    }

    // Statements up to the block's closing brace (closed) or the input's end.
    void parseBody(Node& node, bool closed)
    {
        // Called for the root (closed false) and for each block and inline shader body (closed
        // true).
        enter();
        for (;;) {
            skipSpace();
            if (atEnd()) {
                if (closed)
                    fail("missing '}' of " + node.kind + " \"" + node.name + "\"");
                break;
            }
            if (peek() == '}') {
                // At the top level a '}' has no block to close.
                if (!closed)
                    fail("'}' without an open block");
                ++pos_;
                break;
            }
            parseStatement(node);
        }
        leave();
    }

    void parseStatement(Node& node)
    {
        // The stored text keeps its leading "//" and loses a trailing CR; the newline is left for
        // skipSpace to consume.
        if (startsWith("//")) {
            size_t begin = pos_;
            while (!atEnd() && peek() != '\n')
                ++pos_;
            size_t end = pos_;
            if (end > begin && data_[end - 1] == '\r')
                --end;
            Value value;
            value.type = ValueType::String;
            value.text.assign(data_ + begin, end - begin);
            addParam(node, "//", std::move(value), false);
            return;
        }
        if (peek() == '#') {
            parseDirective(node);
            return;
        }
        if (atString()) {
            parseQuotedStatement(node);
            return;
        }
        char c = peek();
        // Control bytes (including the 0x01 that opens a binary block), commas, brackets, braces
        // and '!' cannot begin a statement.
        if (static_cast<unsigned char>(c) < 0x20 || c == ',' || c == '[' || c == ']' || c == '{' || c == '!') {
            fail("unexpected " + describeHere() + " at the start of a statement");
        }
        parseBareStatement(node);
    }

    // "#print", "#error", "#define ...", "#modify camera ...".
    void parseDirective(Node& node)
    {
        // start stays at the '#', so errors point at the directive and parseMessage can measure
        // the indentation in front of it.
        size_t start = pos_;
        ++pos_;
        std::string word = readWord();
        if (word == "print" || word == "error") {
            parseMessage(node, "#" + word, start);
        } else if (word == "define") {
            skipBlanks();
            size_t at = pos_;
            std::string what = readWord();
            if (what == "shader") {
                parseShaderDefinition(node, start);
            } else if (what == "group" || what == "object" || what == "material" || what == "matrix") {
                Node block;
                // Blocks from #define are marked as not placed; #modify camera instead sets
                // modify, and both are then parsed like any other block.
                block.placed = false;
                if (!parseBlockHeader(block, what, start))
                    failAt("expected '{' after #define " + what, at);
                finishBlock(node, std::move(block));
            } else {
                failAt("unknown definition \"" + what + "\"", at);
            }
        } else if (word == "modify") {
            skipSpace();
            size_t at = pos_;
            if (readWord() != "camera")
                failAt("expected camera after #modify", at);
            Node block;
            block.modify = true;
            if (!parseBlockHeader(block, "camera", start))
                failAt("expected '{' after #modify camera", at);
            finishBlock(node, std::move(block));
        } else {
            failAt("unknown directive \"#" + word + "\"", start);
        }
    }

    // The message between the quotes, written literally: it may hold quotes;
    // it ends at a quote that ends the line. The writer indents the message
    // and every line inside it like the directive itself, so that indentation
    // comes off again.
    void parseMessage(Node& node, const std::string& name, size_t start)
    {
        // Counts the spaces right before the '#', stopping at the start of the input; tabs do not
        // count.
        size_t indent = 0;
        while (indent < start && data_[start - indent - 1] == ' ')
            ++indent;
        skipBlanks();
        expect('"', "'\"' after " + name);
        size_t begin = pos_;
        size_t end = begin;
        bool found = false;
        for (size_t p = begin; p < size_; ++p) {
            // Only a quote directly followed by LF or the input's end closes the message; a quote
            // followed by CR or other text stays in the message.
            if (data_[p] == '"' && (p + 1 == size_ || data_[p + 1] == '\n')) {
                end = p;
                found = true;
                break;
            }
        }
        if (!found)
            failAt("unterminated " + name + " text", start);
        std::string text;
        size_t p = begin;
        // Up to indent spaces are removed at the start of the text and after each newline inside
        // it: with an indent of 4, a line holding six spaces and x comes out as two spaces and x.
        // Fewer spaces are removed when fewer are there.
        for (size_t skip = indent; p < end && skip > 0 && data_[p] == ' '; --skip)
            ++p;
        while (p < end) {
            char c = data_[p++];
            text.push_back(c);
            if (c == '\n') {
                for (size_t skip = indent; p < end && skip > 0 && data_[p] == ' '; --skip)
                    ++p;
            }
        }
        // Resumes just after the closing quote, leaving the newline for the caller.
        pos_ = end + 1;
        Value value;
        value.type = ValueType::String;
        value.text = std::move(text);
        addParam(node, name, std::move(value), false);
    }

    // "#define shader "name" "type" {" or "#define shader 5 type {".
    void parseShaderDefinition(Node& node, size_t start)
    {
        // Either two quoted arguments giving name then type, or a whole number id followed by an
        // unquoted type.
        Node block;
        block.kind = "shader";
        block.placed = false;
        block.offset = start;
        skipBlanks();
        if (atString()) {
            if (!parseBlockHeader(block, "shader", start) || block.args.size() != 2) {
                failAt("expected \"name\" \"type\" { after #define shader", start);
            }
        } else {
            size_t at = pos_;
            double number = 0;
            std::string word = readWord();
            // Range first: casting an out-of-range double to int is undefined.
            if (!parseNumber(word, number) || !(number >= -2147483648.0 && number <= 2147483647.0) ||
                number != std::floor(number)) {
                failAt("expected a shader name or id after #define shader", at);
            }
            block.shaderId = static_cast<int>(number);
            skipBlanks();
            // The type stands unquoted up to the brace that ends the line.
            size_t begin = pos_;
            size_t lineEnd = pos_;
            while (lineEnd < size_ && data_[lineEnd] != '\n')
                ++lineEnd;
            size_t brace = lineEnd;
            while (brace > begin && isSpace(data_[brace - 1]))
                --brace;
            if (brace == begin || data_[brace - 1] != '{')
                failAt("expected '{' at the end of #define shader", at);
            size_t typeEnd = brace - 1;
            while (typeEnd > begin && isBlank(data_[typeEnd - 1]))
                --typeEnd;
            block.type.assign(data_ + begin, typeEnd - begin);
            // brace is the index just after the '{', so the body starts right after it.
            pos_ = brace;
        }
        finishBlock(node, std::move(block));
    }

    // After the keyword: the quoted arguments and "{". Returns false, with the
    // position unchanged, when no brace follows on the line.
    bool parseBlockHeader(Node& block, const std::string& kind, size_t start)
    {
        // Arguments must sit on the header's line, since only blanks are skipped; on failure pos_
        // and args are reset so the caller can read the same words again as a plain statement.
        size_t restart = pos_;
        block.kind = kind;
        block.offset = start;
        for (;;) {
            skipBlanks();
            if (!atString())
                break;
            block.args.push_back(readString());
        }
        if (peek() != '{' || atEnd()) {
            pos_ = restart;
            block.args.clear();
            return false;
        }
        ++pos_;
        nameBlock(block);
        return true;
    }

    void finishBlock(Node& parent, Node block)
    {
        // The block's seq is taken after its body is parsed, which still gives its position among
        // the parent's items, because parsing the body adds nothing to the parent.
        parseBody(block, true);
        block.seq = nextSeq(parent);
        parent.children.push_back(std::move(block));
    }

    // "name" value,   "name" ! id,   "name" ! "type" {...},   "name" [ ... ],
    void parseQuotedStatement(Node& node)
    {
        // After '!' comes either a quoted type with a '{' body, giving a Shader value, or a
        // number, giving a ShaderId; both are marked as links. Otherwise the tokens up to a comma
        // or line end are combined, and a missing comma fails.
        std::string name = readString();
        skipBlanks();
        Value value;
        if (peek() == '!') {
            ++pos_;
            skipBlanks();
            size_t at = pos_;
            if (atString()) {
                Token token = parseToken();
                if (token.value.type != ValueType::Shader)
                    failAt("expected shader text after '!'", at);
                value = std::move(token.value);
            } else {
                double number = 0;
                if (!parseNumber(readWord(), number))
                    failAt("expected a shader id after '!'", at);
                value.type = ValueType::ShaderId;
                value.numbers.push_back(number);
            }
            value.link = true;
            skipBlanks();
        } else {
            std::vector<Token> tokens;
            for (;;) {
                skipBlanks();
                if (atEnd() || peek() == ',' || peek() == '\n' || peek() == '\r')
                    break;
                tokens.push_back(parseToken());
            }
            value = combine(std::move(tokens));
        }
        expect(',', "',' after the value of \"" + name + "\"");
        addParam(node, std::move(name), std::move(value), true);
    }

    // Block keyword with its header, or name words followed by a value up to
    // the end of the line.
    void parseBareStatement(Node& node)
    {
        // A block keyword with no '{' on the line is read again as an ordinary statement named by
        // that word.
        size_t start = pos_;
        std::string first = readWord();
        if (isBlockKeyword(first)) {
            Node block;
            if (parseBlockHeader(block, first, start)) {
                finishBlock(node, std::move(block));
                return;
            }
        }
        // Words are added to the name until a value starts: "set transform 1 0 0 ..." gives the
        // name "set transform" and a Numbers value, and a line with only words stores a default
        // Value.
        std::string name = first;
        for (;;) {
            skipBlanks();
            if (atLineEnd() || atValue())
                break;
            size_t at = pos_;
            std::string word = readWord();
            if (word.empty())
                failAt("unexpected " + describeHere() + " in a statement", at);
            name += ' ';
            name += word;
        }
        std::vector<Token> tokens;
        while (!takeLineEnd())
            tokens.push_back(parseToken());
        addParam(node, std::move(name), combine(std::move(tokens)), false);
    }

    // Whether a value begins here rather than another word of a bare name.
    bool atValue() const
    {
        // "on" and "off" are a value only when they end the line, so in "on off x" they are words
        // of the name.
        char c = peek();
        if (c == '"' || c == '[' || atHex('x') || atHex('b'))
            return true;
        size_t p = pos_;
        while (p < size_ && !isSpace(data_[p]) && data_[p] != '"' && data_[p] != ',' && data_[p] != '[')
            ++p;
        std::string word(data_ + pos_, p - pos_);
        double number = 0;
        if (parseNumber(word, number))
            return true;
        if (word == "on" || word == "off") {
            while (p < size_ && isBlank(data_[p]))
                ++p;
            return p >= size_ || data_[p] == '\n' || data_[p] == '\r';
        }
        return false;
    }

    Token parseToken()
    {
        // A quoted text directly followed by '{' opens an inline shader whose type is that text;
        // its body goes through parseBody, so it also counts toward the nesting limit.
        Token token;
        Value& value = token.value;
        if (atString()) {
            size_t at = pos_;
            std::string text = readString();
            skipBlanks();
            if (peek() == '{' && !atEnd()) {
                ++pos_;
                auto shader = std::make_shared<Node>();
                shader->kind = "shader";
                shader->type = std::move(text);
                shader->offset = at;
                parseBody(*shader, true);
                value.type = ValueType::Shader;
                value.shader = std::move(shader);
            } else {
                value.type = ValueType::String;
                value.text = std::move(text);
            }
            return token;
        }
        if (atHex('b')) {
            value.type = ValueType::Bytes;
            value.text = readHex();
            return token;
        }
        if (peek() == '[') {
            parseArray(value);
            return token;
        }
        size_t at = pos_;
        std::string word = readWord();
        if (word == "on" || word == "off") {
            value.type = ValueType::Bool;
            value.boolean = word == "on";
            return token;
        }
        double number = 0;
        if (!parseNumber(word, number)) {
            if (word.empty())
                failAt("unexpected " + describeHere() + " in a value", at);
            failAt("unexpected word \"" + word + "\" in a value", at);
        }
        value.type = ValueType::Numbers;
        value.numbers.push_back(number);
        token.number = true;
        return token;
    }

    // Tokens of one statement to one value; neighbouring numbers form one
    // Numbers value.
    static Value combine(std::vector<Token> tokens)
    {
        // Only neighbouring bare numbers are joined: the tokens 1 2 "a" 3 give a List of Numbers(1
        // 2), String a and Numbers(3); a single item is returned on its own and no tokens give a
        // default Value.
        std::vector<Value> items;
        for (Token& token : tokens) {
            if (token.number && !items.empty() && items.back().type == ValueType::Numbers) {
                items.back().numbers.push_back(token.value.numbers[0]);
            } else {
                items.push_back(std::move(token.value));
            }
        }
        if (items.empty())
            return Value();
        if (items.size() == 1)
            return std::move(items[0]);
        Value list;
        list.type = ValueType::List;
        list.items = std::move(items);
        return list;
    }

    // "[ ... ]": numbers grouped into elements by commas, texts, or binary
    // blocks. "[" followed by a line break is a streamed array.
    void parseArray(Value& value)
    {
        // Streamed only when the byte right after '[' is LF, not CR. width is the number of
        // numbers per comma-separated element, fixed by the first element: [1 2, 3 4] gives four
        // numbers of width 2, and [1 2, 3] fails.
        size_t start = pos_;
        ++pos_;
        value.streamed = peek() == '\n';
        bool haveText = false;
        bool haveNumbers = false;
        bool haveBlock = false;
        bool widthKnown = false;
        size_t current = 0;  // numbers in the element being read
        // An element with no numbers is skipped, so a comma right before ']' or between texts adds
        // nothing.
        auto closeElement = [&](size_t at) {
            if (current == 0)
                return;
            if (!widthKnown) {
                value.width = current;
                widthKnown = true;
            } else if (current != value.width) {
                failAt("array elements of different sizes", at);
            }
            current = 0;
        };
        for (;;) {
            skipSpace();
            size_t at = pos_;
            if (atEnd())
                failAt("missing ']' of the array", start);
            char c = peek();
            if (c == ']') {
                closeElement(at);
                ++pos_;
                break;
            }
            if (c == ',') {
                // A comma with no numbers before it is allowed only once a text has been read, so
                // [, 1] fails.
                if (current == 0 && !haveText)
                    failAt("empty array element", at);
                closeElement(at);
                ++pos_;
                continue;
            }
            // This byte only begins a binary block in an array element; readBlock checks the rest
            // of the header.
            if (c == '\x01') {
                if (current != 0)
                    failAt("binary block inside a text element", at);
                readBlock(value, widthKnown, at);
                haveBlock = true;
                continue;
            }
            if (atString()) {
                if (current != 0)
                    failAt("text inside a numeric element", at);
                value.strings.push_back(readString());
                haveText = true;
                continue;
            }
            std::string word = readWord();
            double number = 0;
            if (!parseNumber(word, number)) {
                if (word.empty())
                    failAt("unexpected " + describeHere() + " in an array", at);
                failAt("unexpected word \"" + word + "\" in an array", at);
            }
            value.numbers.push_back(number);
            ++current;
            haveNumbers = true;
        }
        if (haveText && (haveNumbers || haveBlock))
            failAt("array mixes texts and numbers", start);
        if (haveBlock && haveNumbers)
            failAt("array mixes a binary block and text numbers", start);
        // A text array counts one text per element, whatever commas stand between the texts.
        value.type = haveText ? ValueType::StringArray : ValueType::NumberArray;
        if (haveText)
            value.width = 1;
    }

    // 01 02 03 tag, little-endian 32-bit count, count 32-bit words (64-bit
    // for 'r'); for 'c' the count is the number of floats.
    void readBlock(Value& value, bool& widthKnown, size_t at)
    {
        // The eight header bytes are checked before any of them are read; the 0x01 at pos_ has
        // already been seen by parseArray.
        if (!has(8))
            failAt("truncated binary block", at);
        if (peek(1) != '\x02' || peek(2) != '\x03')
            failAt("bad binary block tag", at);
        char tag = peek(3);
        if (tag != 'c' && tag != 'f' && tag != 'r' && tag != 'i')
            failAt("unknown binary block tag", at);
        uint32_t raw = readU32(pos_ + 4);
        // Counts at or above 2^31 turn negative here and are rejected.
        int32_t count = static_cast<int32_t>(raw);
        if (count < 0)
            failAt("negative binary block count", at);
        if (tag == 'c' && count % 3 != 0)
            failAt("point block count is not a multiple of 3", at);
        size_t elementSize = tag == 'r' ? 8 : 4;
        pos_ += 8;
        // The product is formed in 64 bits so a large count cannot wrap before it is compared with
        // the bytes left.
        if (static_cast<uint64_t>(count) * elementSize > size_ - pos_)
            failAt("binary block runs past the input", at);
        // Several blocks may follow one another in one array only when they share one tag; their
        // numbers are appended to the same list.
        if (value.encoding != 0 && value.encoding != tag)
            failAt("array mixes binary blocks of different tags", at);
        value.encoding = tag;
        // A 'c' block holds points of three floats, so a count of 9 is three elements of width 3;
        // the other tags give width 1.
        size_t width = tag == 'c' ? 3 : 1;
        if (count > 0) {
            if (widthKnown && value.width != width)
                failAt("array elements of different sizes", at);
            value.width = width;
            widthKnown = true;
        } else if (!widthKnown) {
            value.width = width;
        }
        value.numbers.reserve(value.numbers.size() + static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            // 'r' reads two little-endian halves into a double, 'i' reads a signed 32-bit integer,
            // and 'c' and 'f' read a float; all are stored as double.
            if (tag == 'r') {
                uint64_t bits = static_cast<uint64_t>(readU32(pos_)) | (static_cast<uint64_t>(readU32(pos_ + 4)) << 32);
                double number;
                std::memcpy(&number, &bits, sizeof number);
                value.numbers.push_back(number);
            } else if (tag == 'i') {
                value.numbers.push_back(static_cast<int32_t>(readU32(pos_)));
            } else {
                uint32_t bits = readU32(pos_);
                float number;
                std::memcpy(&number, &bits, sizeof number);
                value.numbers.push_back(number);
            }
            pos_ += elementSize;
        }
    }

    // Little-endian whatever the host order; callers have already checked that four bytes are
    // there.
    uint32_t readU32(size_t at) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data_ + at);
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
};

std::string formatError(const std::string& message, size_t offset, size_t line)
{
    std::ostringstream text;
    text << "line " << line << ", offset " << offset << ": " << message;
    return text.str();
}

}  // namespace

// The message, offset and line are also kept apart from the formatted what() text.
ParseError::ParseError(const std::string& message, size_t offset, size_t line)
    : std::runtime_error(formatError(message, offset, line)), message_(message), offset_(offset), line_(line)
{}

// A null pointer reads as empty input, which gives a root with no statements and no blocks; kEmpty
// just gives the parser a non-null pointer.
Scene parseBytes(const char* data, size_t size)
{
    if (!data)
        size = 0;
    static const char kEmpty[1] = {0};
    return Parser(data ? data : kEmpty, size).run();
}

Scene parseBytes(const std::string& bytes) { return parseBytes(bytes.data(), bytes.size()); }

// The whole file is read as bytes, with the path taken as UTF-8; open and read failures throw
// runtime_error, while malformed content throws ParseError from parseBytes.
Scene parseFile(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);  // UTF-8 path
    if (!in)
        throw std::runtime_error("could not read scene file \"" + path + "\"");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("could not read scene file \"" + path + "\"");
    return parseBytes(bytes);
}

}  // namespace scenereader
