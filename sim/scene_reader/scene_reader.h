// Reads a scene file (as the scene-file writer produces it) back into a tree
// that tests and the stand-in Zelvane can query.
//
//   scenereader::Scene s = scenereader::parseFile(path);
//   const scenereader::Node* g = s.findGroup("X");
//   std::vector<float> v = g->child("object").child("geometry").param("vertices").floats();
//
// The reader accepts both parameter forms everywhere (bare: name value;
// quoted: "name" value,), text and binary array blocks, indentation on or
// off, and captured shader text written back inline. Malformed input raises
// ParseError; the reader never reads outside the given bytes.
//
// A bare name may hold blanks ("reflection map", "set transform"): it ends
// at the first word that reads as a value (a number, nan or inf, a quoted or
// hex text, "[", or on/off ending the line). A bare statement that begins
// with a block keyword and ends its line with "{" is a block.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenereader {

// Malformed input. what() reads "line L, offset O: message".
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& message, size_t offset, size_t line);
    size_t offset() const { return offset_; }  // byte offset from the start of the input
    size_t line() const { return line_; }      // 1-based line of that offset
    const std::string& message() const { return message_; }

private:
    std::string message_;
    size_t offset_;
    size_t line_;
};

// A query for something the tree does not hold, or a value read as a type it
// does not have.
class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Node;

enum class ValueType {
    None,         // a name without a value
    Bool,         // on / off
    Numbers,      // one or more numbers on the statement's line: 3, 0.5 0.5 0.5, 16 transform values
    String,       // "text" or xX hex text (decoded)
    Bytes,        // bX hex bytes (decoded)
    NumberArray,  // [ ... ] of numbers, in text or as a binary block; also streamed arrays
    StringArray,  // [ ... ] of texts
    Shader,       // captured shader text: "type" { ... }  (also after "!" as a shader link)
    ShaderId,     // "!" id: a link to a shader defined with an id
    List,         // several values of different types on one statement (e.g. attribute, progress)
};

struct Value {
    ValueType type = ValueType::None;

    bool boolean = false;
    std::vector<double> numbers;         // Numbers, NumberArray, ShaderId (one number)
    size_t width = 1;                    // NumberArray: numbers per element (3 for points, 16 for matrices)
    char encoding = 0;                   // NumberArray: 0 text, else the binary block tag 'c', 'f', 'r' or 'i'
    bool streamed = false;               // array written element by element (name [ ... ],)
    std::string text;                    // String, Bytes
    std::vector<std::string> strings;    // StringArray
    std::shared_ptr<const Node> shader;  // Shader
    bool link = false;                   // Shader or ShaderId written as a link ("name" ! ...)
    std::vector<Value> items;            // List

    bool isNone() const { return type == ValueType::None; }
    const char* typeName() const;

    // Scalars. asBool accepts on/off and a single number (non-zero is true).
    bool asBool() const;
    int asInt() const;  // a single integral number (also a ShaderId)
    double asDouble() const;
    float asFloat() const;
    const std::string& asString() const;
    const std::string& bytes() const;

    // Numbers of Numbers and NumberArray values, flat. ints() requires every
    // number to be an integer in the int range.
    std::vector<double> doubles() const;
    std::vector<float> floats() const;
    std::vector<int> ints() const;
    const std::vector<std::string>& texts() const;  // StringArray

    // Elements of an array (numbers / width, or texts); 1 for other values
    // with numbers, 0 for None.
    size_t elementCount() const;

    const Node& shaderNode() const;  // Shader
    int shaderId() const;            // ShaderId
};

struct Param {
    std::string name;
    Value value;
    bool quoted = false;  // written "name" value, (else name value)
    size_t seq = 0;       // position among the statements of the enclosing node
};

// One block of the scene. Kinds: "scene" (the root), "group", "object",
// "geometry", "animation", "load", "material", "camera", "options", "image",
// "light", "accel", "output", "matrix" and "shader" (a shader definition or
// captured shader text).
//
// name and type by kind: geometry: type = its kind ("triangles"); animation:
// type = first argument, name = second; shader: name (may be empty), type,
// shaderId for "#define shader N type"; captured shader text: type only;
// every other kind: name = first argument. args holds the quoted arguments as
// written.
//
// Comments ("//..."), "#print" and "#error" lines are kept as params named
// "//", "#print" and "#error" whose String value is the line's text (the
// whole comment line; the message between its quotes).
struct Node {
    std::string kind;
    std::string name;
    std::string type;
    std::vector<std::string> args;
    bool placed = true;   // false for "#define group/object/material"
    bool modify = false;  // "#modify camera"
    std::optional<int> shaderId;
    size_t seq = 0;     // position among the statements of the parent
    size_t offset = 0;  // byte offset of the block's first statement byte

    std::vector<Param> params;
    std::vector<Node> children;

    // Parameters by name (first match); quoted and bare forms alike.
    bool hasParam(const std::string& name) const;
    const Param* findParam(const std::string& name) const;
    const Value& param(const std::string& name) const;  // throws QueryError
    std::vector<const Param*> paramsNamed(const std::string& name) const;

    // Direct children.
    size_t count(const std::string& kind) const;
    std::vector<const Node*> childrenOf(const std::string& kind) const;
    const Node& child(const std::string& kind, size_t index = 0) const;  // throws QueryError
    const Node* childNamed(const std::string& kind, const std::string& name) const;

    // Depth-first search below this node (the node itself excluded).
    const Node* find(const std::string& kind, const std::string& name) const;
    std::vector<const Node*> findAll(const std::string& kind) const;
    const Node* findGroup(const std::string& name) const { return find("group", name); }

    // The bare statements "transform ...", "set transform ...", "flags N",
    // "id N" (the last one when repeated).
    bool hasTransform() const;
    std::array<double, 16> transform() const;  // throws QueryError when absent
    bool transformIsSet() const;               // written as "set transform"
    std::optional<unsigned> flags() const;
    std::optional<unsigned> id() const;

    std::vector<std::string> comments() const;
};

class Scene {
public:
    explicit Scene(Node root) : root_(std::move(root)) {}

    const Node& root() const { return root_; }
    const Node* find(const std::string& kind, const std::string& name) const { return root_.find(kind, name); }
    const Node* findGroup(const std::string& name) const { return root_.findGroup(name); }

    std::optional<int> version() const;         // the "version N" statement
    std::vector<std::string> messages() const;  // every "#print" text, in file order
    std::vector<std::string> errors() const;    // every "#error" text, in file order
    std::vector<std::string> header() const;    // the comment lines before the first other statement

private:
    Node root_;
};

Scene parseBytes(const char* data, size_t size);
Scene parseBytes(const std::string& bytes);
// Throws std::runtime_error when the file cannot be read, ParseError when it
// is malformed.
Scene parseFile(const std::string& path);

}  // namespace scenereader
