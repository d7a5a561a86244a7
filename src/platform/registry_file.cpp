/*
 * Turns the registry XML into keys and values in the byte form RegSetValueExW stores. Both entry
 * points feed one parseDocument, which walks registry, root, key and value elements in document
 * order. Roots with unknown names are skipped. A key is kept even when none of its values parse,
 * and a value whose contents fail to parse is dropped. Duplicate keys or values are all kept here,
 * in order.
 */
#include "platform/registry_file.h"

#include "platform/files.h"
#include "platform/text.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Low byte first, as REG_SZ stores UTF-16: u'A' gives 41 00.
void appendUtf16(const std::u16string& text, std::vector<unsigned char>& data)
{
    for (char16_t unit : text) {
        data.push_back(static_cast<unsigned char>(unit & 0xFF));
        data.push_back(static_cast<unsigned char>(unit >> 8));
    }
}

// Whitespace may surround the number. Base 0 lets strtoll take decimal, 0x hexadecimal and
// leading-zero octal: "010" is 8.
bool parseNumber(const char* text, std::vector<unsigned char>& data)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '\0')
        return false;
    // Cleared first, so a later ERANGE from strtoll is known to come from this call.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 0);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    // The range covers both signed and unsigned 32-bit readings of one DWORD: -1 and 4294967295
    // both become FF FF FF FF.
    if (errno != 0 || *end != '\0' || value < -2147483648LL || value > 4294967295LL)
        return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    // Little-endian, low byte first: 9000 (0x2328) is stored as 28 23 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads two hex digits per byte, with blanks allowed only between bytes: "39 00" gives 39 00, "3
// 9" is rejected, and empty text gives no bytes.
bool parseBinary(const char* text, std::vector<unsigned char>& data)
{
    int high = -1;
    for (; *text; ++text) {
        if (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
            if (high >= 0)
                return false;  // half a byte
            continue;
        }
        const int digit = hexDigit(*text);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
        } else {
            data.push_back(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
        }
    }
    // An odd digit at the end leaves high set, so "390" is rejected.
    return high < 0;
}

bool parseValue(const tinyxml2::XMLElement& element, RegistryFileValue& value)
{
    const char* type = element.Attribute("type");
    const char* text = element.GetText();
    if (!text)
        text = "";
    // A value with no type attribute is text; empty element text still stores the two-byte
    // terminator.
    if (!type || std::strcmp(type, "text") == 0) {
        value.type = kRegistryText;
        appendUtf16(utf8ToUtf16(text), value.data);
        appendUtf16(std::u16string(1, u'\0'), value.data);
        return true;
    }
    if (std::strcmp(type, "number") == 0) {
        value.type = kRegistryNumber;
        return parseNumber(text, value.data);
    }
    if (std::strcmp(type, "binary") == 0) {
        value.type = kRegistryBinary;
        return parseBinary(text, value.data);
    }
    // An unknown type is rejected, and parseDocument then leaves the value out.
    return false;
}

bool parseRoot(const char* name, RegistryRoot& root)
{
    if (name && std::strcmp(name, "HKEY_CURRENT_USER") == 0) {
        root = RegistryRoot::CurrentUser;
        return true;
    }
    if (name && std::strcmp(name, "HKEY_LOCAL_MACHINE") == 0) {
        root = RegistryRoot::LocalMachine;
        return true;
    }
    return false;
}

bool parseDocument(const tinyxml2::XMLDocument& document, std::vector<RegistryFileKey>& keys)
{
    const tinyxml2::XMLElement* registry = document.RootElement();
    if (!registry || std::strcmp(registry->Name(), "registry") != 0)
        return false;
    for (const tinyxml2::XMLElement* rootElement = registry->FirstChildElement("root"); rootElement;
         rootElement = rootElement->NextSiblingElement("root")) {
        RegistryRoot root;
        // A root with a missing or unknown name is skipped together with all its keys.
        if (!parseRoot(rootElement->Attribute("name"), root))
            continue;
        for (const tinyxml2::XMLElement* keyElement = rootElement->FirstChildElement("key"); keyElement;
             keyElement = keyElement->NextSiblingElement("key")) {
            RegistryFileKey key;
            key.root = root;
            const char* path = keyElement->Attribute("path");
            // A key without a path attribute gets an empty path, which names the root itself.
            key.path = path ? path : "";
            for (const tinyxml2::XMLElement* valueElement = keyElement->FirstChildElement("value"); valueElement;
                 valueElement = valueElement->NextSiblingElement("value")) {
                RegistryFileValue value;
                const char* name = valueElement->Attribute("name");
                value.name = name ? name : "";
                if (parseValue(*valueElement, value))
                    key.values.push_back(std::move(value));
            }
            // Kept even with no values, since a listed key exists whether or not it holds any.
            keys.push_back(std::move(key));
        }
    }
    return true;
}

}  // namespace

bool parseRegistryText(const std::string& xml, std::vector<RegistryFileKey>& keys)
{
    tinyxml2::XMLDocument document;
    // The size is passed, so the text need not end at a zero byte.
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return false;
    return parseDocument(document, keys);
}

bool readRegistryFile(const std::string& utf8Path, std::vector<RegistryFileKey>& keys)
{
    FILE* file = openFile(utf8Path, "rb");
    if (!file)
        return false;
    tinyxml2::XMLDocument document;
    // LoadFile reads from the stream it is given, and the file is closed here whatever the result.
    const tinyxml2::XMLError parsed = document.LoadFile(file);
    std::fclose(file);
    if (parsed != tinyxml2::XML_SUCCESS)
        return false;
    return parseDocument(document, keys);
}

}  // namespace platform
