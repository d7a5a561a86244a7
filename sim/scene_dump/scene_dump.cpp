// scene_dump: reads scene files back with the scene reader and prints their
// outline: the version, the import options and the tree of groups, cameras,
// objects and geometry (with the element count of each array).
//
//   scene_dump FILE.zvs [FILE.zvs ...]
//
// Exit status: 0 when every file reads as a scene, 1 otherwise.
#include "scene_reader.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

std::string valueText(const scenereader::Value& value)
{
    using scenereader::ValueType;
    switch (value.type) {
    case ValueType::Bool:
        return value.boolean ? "on" : "off";
    case ValueType::String:
        return "\"" + value.text + "\"";
    case ValueType::Numbers: {
        std::string text;
        for (double number : value.numbers) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", number);
            text += (text.empty() ? "" : " ") + std::string(buffer);
        }
        return text;
    }
    case ValueType::NumberArray:
    case ValueType::StringArray:
        return "[" + std::to_string(value.elementCount()) + (value.encoding ? " binary" : "") + "]";
    default:
        return value.typeName();
    }
}

void printNode(const scenereader::Node& node, int depth)
{
    const std::string indent(static_cast<size_t>(2 * depth), ' ');
    std::string line = indent + node.kind;
    if (!node.name.empty()) {
        line += " \"" + node.name + "\"";
    }
    if (!node.type.empty()) {
        line += " (" + node.type + ")";
    }
    if (node.flags()) {
        char flags[32];
        std::snprintf(flags, sizeof flags, " flags 0x%x", *node.flags());
        line += flags;
    }
    std::printf("%s\n", line.c_str());
    // Options and arrays say most about what arrived; other parameters are left out.
    const bool allParams = node.kind == "load";
    for (const scenereader::Param& param : node.params) {
        const bool isArray = param.value.type == scenereader::ValueType::NumberArray ||
                             param.value.type == scenereader::ValueType::StringArray;
        if (allParams || isArray) {
            std::printf("%s  %s %s\n", indent.c_str(), param.name.c_str(), valueText(param.value).c_str());
        }
    }
    for (const scenereader::Node& child : node.children) {
        printNode(child, depth + 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scene_dump FILE.zvs [FILE.zvs ...]\n");
        return 1;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            const scenereader::Scene scene = scenereader::parseFile(argv[i]);
            std::printf("%s: version %d\n", argv[i], scene.version() ? *scene.version() : 0);
            for (const scenereader::Node& child : scene.root().children) {
                printNode(child, 1);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "scene_dump: %s: %s\n", argv[i], error.what());
            status = 1;
        }
    }
    return status;
}
