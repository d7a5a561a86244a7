// Typed access to the values of a read scene.
#include "scene_reader.h"

#include <cmath>
#include <limits>

namespace scenereader {

namespace {

[[noreturn]] void wrongType(const Value& value, const char* wanted)
{
    throw QueryError(std::string("scene value is ") + value.typeName() + ", not " + wanted);
}

bool hasNumbers(const Value& value) { return value.type == ValueType::Numbers || value.type == ValueType::NumberArray; }

double singleNumber(const Value& value, const char* wanted)
{
    if ((value.type != ValueType::Numbers && value.type != ValueType::ShaderId) || value.numbers.size() != 1) {
        wrongType(value, wanted);
    }
    return value.numbers[0];
}

int toInt(double number)
{
    // Checked before the cast: converting an out-of-range double is undefined.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) ||
        number != std::floor(number)) {
        throw QueryError("scene number is not an int: " + std::to_string(number));
    }
    return static_cast<int>(number);
}

}  // namespace

const char* Value::typeName() const
{
    switch (type) {
    case ValueType::None:
        return "none";
    case ValueType::Bool:
        return "bool";
    case ValueType::Numbers:
        return "numbers";
    case ValueType::String:
        return "string";
    case ValueType::Bytes:
        return "bytes";
    case ValueType::NumberArray:
        return "number array";
    case ValueType::StringArray:
        return "string array";
    case ValueType::Shader:
        return "shader";
    case ValueType::ShaderId:
        return "shader id";
    case ValueType::List:
        return "list";
    }
    return "unknown";
}

bool Value::asBool() const
{
    if (type == ValueType::Bool)
        return boolean;
    return singleNumber(*this, "a bool") != 0.0;
}

int Value::asInt() const { return toInt(singleNumber(*this, "an int")); }

double Value::asDouble() const { return singleNumber(*this, "a number"); }

float Value::asFloat() const { return static_cast<float>(singleNumber(*this, "a number")); }

const std::string& Value::asString() const
{
    if (type != ValueType::String)
        wrongType(*this, "a string");
    return text;
}

const std::string& Value::bytes() const
{
    if (type != ValueType::Bytes)
        wrongType(*this, "bytes");
    return text;
}

std::vector<double> Value::doubles() const
{
    if (!hasNumbers(*this))
        wrongType(*this, "numbers");
    return numbers;
}

std::vector<float> Value::floats() const
{
    if (!hasNumbers(*this))
        wrongType(*this, "numbers");
    std::vector<float> result;
    result.reserve(numbers.size());
    for (double number : numbers)
        result.push_back(static_cast<float>(number));
    return result;
}

std::vector<int> Value::ints() const
{
    if (!hasNumbers(*this))
        wrongType(*this, "numbers");
    std::vector<int> result;
    result.reserve(numbers.size());
    for (double number : numbers)
        result.push_back(toInt(number));
    return result;
}

const std::vector<std::string>& Value::texts() const
{
    if (type != ValueType::StringArray)
        wrongType(*this, "a string array");
    return strings;
}

size_t Value::elementCount() const
{
    switch (type) {
    case ValueType::None:
        return 0;
    case ValueType::NumberArray:
        return width == 0 ? 0 : numbers.size() / width;
    case ValueType::StringArray:
        return strings.size();
    case ValueType::List:
        return items.size();
    default:
        return 1;
    }
}

const Node& Value::shaderNode() const
{
    if (type != ValueType::Shader || !shader)
        wrongType(*this, "a shader");
    return *shader;
}

int Value::shaderId() const
{
    if (type != ValueType::ShaderId)
        wrongType(*this, "a shader id");
    return toInt(numbers.at(0));
}

}  // namespace scenereader
