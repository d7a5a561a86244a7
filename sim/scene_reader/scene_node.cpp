// Queries on the nodes of a read scene.
#include "scene_reader.h"

#include <cmath>
#include <cstdint>

namespace scenereader {

namespace {

// Bare statements only: a quoted "flags" is an ordinary parameter.
const Param* lastBare(const Node& node, const char* name)
{
    // Keeps scanning after a match, so the last bare statement of that name wins: with "flags 1"
    // and later "flags 4" in one block, the one holding 4 is returned.
    const Param* found = nullptr;
    for (const Param& param : node.params) {
        if (!param.quoted && param.name == name)
            found = &param;
    }
    return found;
}

// Either spelling counts, and the last one in the block wins, so a plain "transform" after a "set
// transform" hides it; transformIsSet reads the name of this same last statement.
const Param* lastTransform(const Node& node)
{
    const Param* found = nullptr;
    for (const Param& param : node.params) {
        if (!param.quoted && (param.name == "transform" || param.name == "set transform"))
            found = &param;
    }
    return found;
}

// Absent gives nullopt, but a present statement that is not a single whole number from 0 to
// 4294967295 throws QueryError: "flags 12" gives 12, while "flags 3.5", "flags -1" or "flags 1 2"
// throw.
std::optional<unsigned> unsignedStatement(const Node& node, const char* name)
{
    const Param* param = lastBare(node, name);
    if (!param)
        return std::nullopt;
    const Value& value = param->value;
    // Range first: casting an out-of-range or NaN double is undefined.
    if (value.type != ValueType::Numbers || value.numbers.size() != 1 ||
        !(value.numbers[0] >= 0 && value.numbers[0] <= 4294967295.0) ||
        value.numbers[0] != std::floor(value.numbers[0])) {
        throw QueryError(std::string("\"") + name + "\" of " + node.kind + " \"" + node.name +
                         "\" is not an unsigned number");
    }
    return static_cast<unsigned>(value.numbers[0]);
}

// Depth-first and in file order; it descends into matching children too, so nested nodes of the
// same kind are all collected, but the starting node itself never is.
void collect(const Node& node, const std::string& kind, std::vector<const Node*>& out)
{
    for (const Node& child : node.children) {
        if (child.kind == kind)
            out.push_back(&child);
        collect(child, kind, out);
    }
}

// Pre-order: each child is tested before its own subtree is searched, and that subtree is searched
// before the next sibling, so the first match in file order is returned.
const Node* search(const Node& node, const std::string& kind, const std::string& name)
{
    for (const Node& child : node.children) {
        if (child.kind == kind && child.name == name)
            return &child;
        if (const Node* found = search(child, kind, name))
            return found;
    }
    return nullptr;
}

// Looks only at this node's own statements, quoted or bare, and skips any of that name whose value
// is not a single text.
std::vector<std::string> stringsOf(const Node& node, const char* name)
{
    std::vector<std::string> result;
    for (const Param& param : node.params) {
        if (param.name == name && param.value.type == ValueType::String)
            result.push_back(param.value.text);
    }
    return result;
}

void collectStrings(const Node& node, const char* name, std::vector<std::string>& out)
{
    // Statements and children interleave by seq; keep file order.
    size_t p = 0;
    size_t c = 0;
    while (p < node.params.size() || c < node.children.size()) {
        // Params and children of one node draw their seq from one shared counter, so comparing seq
        // restores file order; with a param at seq 0, a child at 1 and a param at 2, the child's
        // strings come between the two params' strings.
        bool takeParam =
            c >= node.children.size() || (p < node.params.size() && node.params[p].seq < node.children[c].seq);
        if (takeParam) {
            const Param& param = node.params[p++];
            if (param.name == name && param.value.type == ValueType::String)
                out.push_back(param.value.text);
        } else {
            collectStrings(node.children[c++], name, out);
        }
    }
}

}  // namespace

bool Node::hasParam(const std::string& name) const { return findParam(name) != nullptr; }

// Returns the first statement of that name, quoted or bare, unlike the last-wins lookups used for
// flags, id, version and transform.
const Param* Node::findParam(const std::string& name) const
{
    for (const Param& param : params) {
        if (param.name == name)
            return &param;
    }
    return nullptr;
}

// Throws QueryError instead of returning null, so use hasParam or findParam when the statement is
// optional.
const Value& Node::param(const std::string& name) const
{
    const Param* found = findParam(name);
    if (!found)
        throw QueryError("no parameter \"" + name + "\" in " + kind + " \"" + this->name + "\"");
    return found->value;
}

std::vector<const Param*> Node::paramsNamed(const std::string& name) const
{
    std::vector<const Param*> result;
    for (const Param& param : params) {
        if (param.name == name)
            result.push_back(&param);
    }
    return result;
}

size_t Node::count(const std::string& kind) const { return childrenOf(kind).size(); }

std::vector<const Node*> Node::childrenOf(const std::string& kind) const
{
    std::vector<const Node*> result;
    for (const Node& node : children) {
        if (node.kind == kind)
            result.push_back(&node);
    }
    return result;
}

// The index counts only children of that kind: with children camera, object, camera,
// child("camera", 1) is the third child.
const Node& Node::child(const std::string& kind, size_t index) const
{
    std::vector<const Node*> matches = childrenOf(kind);
    if (index >= matches.size()) {
        throw QueryError(this->kind + " \"" + name + "\" has " + std::to_string(matches.size()) + " " + kind +
                         " children, none at index " + std::to_string(index));
    }
    return *matches[index];
}

// Direct children only; find searches the whole subtree.
const Node* Node::childNamed(const std::string& kind, const std::string& name) const
{
    for (const Node& node : children) {
        if (node.kind == kind && node.name == name)
            return &node;
    }
    return nullptr;
}

const Node* Node::find(const std::string& kind, const std::string& name) const { return search(*this, kind, name); }

std::vector<const Node*> Node::findAll(const std::string& kind) const
{
    std::vector<const Node*> result;
    collect(*this, kind, result);
    return result;
}

bool Node::hasTransform() const { return lastTransform(*this) != nullptr; }

// The 16 numbers are copied in the order they appear in the file; a transform of any other size or
// type throws rather than being padded.
std::array<double, 16> Node::transform() const
{
    const Param* param = lastTransform(*this);
    if (!param)
        throw QueryError(kind + " \"" + name + "\" has no transform");
    const Value& value = param->value;
    if (value.type != ValueType::Numbers || value.numbers.size() != 16) {
        throw QueryError(kind + " \"" + name + "\" has a transform without 16 numbers");
    }
    std::array<double, 16> matrix{};
    for (size_t i = 0; i < 16; ++i)
        matrix[i] = value.numbers[i];
    return matrix;
}

bool Node::transformIsSet() const
{
    const Param* param = lastTransform(*this);
    return param && param->name == "set transform";
}

std::optional<unsigned> Node::flags() const { return unsignedStatement(*this, "flags"); }

std::optional<unsigned> Node::id() const { return unsignedStatement(*this, "id"); }

std::vector<std::string> Node::comments() const { return stringsOf(*this, "//"); }

// Only statements directly on the root count, so a "version" inside a block is ignored.
std::optional<int> Scene::version() const
{
    const Param* param = lastBare(root_, "version");
    if (!param)
        return std::nullopt;
    return param->value.asInt();
}

// Collects every "#print" text from the root and all nested blocks, in file order.
std::vector<std::string> Scene::messages() const
{
    std::vector<std::string> result;
    collectStrings(root_, "#print", result);
    return result;
}

std::vector<std::string> Scene::errors() const
{
    std::vector<std::string> result;
    collectStrings(root_, "#error", result);
    return result;
}

// Reads the root's leading "//" lines: it stops at the first root statement that is not a comment
// or that comes after the first block. When the root has no blocks, SIZE_MAX lets every leading
// comment through.
std::vector<std::string> Scene::header() const
{
    std::vector<std::string> result;
    // Params and children share seq numbers without repeats, so a strict comparison is enough to
    // tell whether a param comes after the first child.
    size_t firstChild = root_.children.empty() ? SIZE_MAX : root_.children.front().seq;
    for (const Param& param : root_.params) {
        if (param.seq > firstChild || param.name != "//")
            break;
        result.push_back(param.value.text);
    }
    return result;
}

}  // namespace scenereader
