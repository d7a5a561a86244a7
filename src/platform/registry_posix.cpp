// The registry read from the XML file that ZELVANE_REGISTRY names.
#include "platform/registry.h"

#include "platform/files.h"
#include "platform/text.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace platform {
namespace {

struct StoredValue {
    uint32_t type = 0;
    std::vector<unsigned char> data;
};

// What an open key holds: a copy of its values, keyed by folded name.
struct OpenKey {
    std::map<std::string, StoredValue> values;
};

std::string foldCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Key path as its folded components; empty components (doubled or trailing
// backslashes) do not count.
std::vector<std::string> splitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(foldCase(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(foldCase(part));
    return parts;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
    if (prefix.size() > path.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i])
            return false;
    }
    return true;
}

void appendUtf16(const std::u16string& text, std::vector<unsigned char>& data) {
    for (char16_t unit : text) {
        data.push_back(static_cast<unsigned char>(unit & 0xFF));
        data.push_back(static_cast<unsigned char>(unit >> 8));
    }
}

bool parseNumber(const char* text, std::vector<unsigned char>& data) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '\0')
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 0);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (errno != 0 || *end != '\0' || value < -2147483648LL || value > 4294967295LL)
        return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseBinary(const char* text, std::vector<unsigned char>& data) {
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
    return high < 0;
}

bool parseValue(const tinyxml2::XMLElement& element, StoredValue& value) {
    const char* type = element.Attribute("type");
    const char* text = element.GetText();
    if (!text)
        text = "";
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
    return false;
}

const char* rootName(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// Loads the registry file; false when there is none or it is not a registry.
bool loadRegistryFile(tinyxml2::XMLDocument& document) {
    const char* fileName = std::getenv(kRegistryFileVariable);
    if (!fileName || !*fileName)
        return false;
    FILE* file = openFile(fileName, "rb");
    if (!file)
        return false;
    const tinyxml2::XMLError parsed = document.LoadFile(file);
    std::fclose(file);
    if (parsed != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* registry = document.RootElement();
    return registry && std::strcmp(registry->Name(), "registry") == 0;
}

// Looks the key up in the registry file; null when it does not exist.
OpenKey* openFromFile(RegistryRoot root, const std::wstring& subKey) {
    const std::vector<std::string> wanted = splitKeyPath(wideToUtf8(subKey));
    // A root always exists, as on Windows, also when the file does not list it.
    bool exists = wanted.empty();
    OpenKey key;
    tinyxml2::XMLDocument document;
    if (loadRegistryFile(document)) {
        for (const tinyxml2::XMLElement* rootElement =
                 document.RootElement()->FirstChildElement("root");
             rootElement; rootElement = rootElement->NextSiblingElement("root")) {
            const char* name = rootElement->Attribute("name");
            if (!name || std::strcmp(name, rootName(root)) != 0)
                continue;
            for (const tinyxml2::XMLElement* keyElement = rootElement->FirstChildElement("key");
                 keyElement; keyElement = keyElement->NextSiblingElement("key")) {
                const char* path = keyElement->Attribute("path");
                const std::vector<std::string> listed = splitKeyPath(path ? path : "");
                if (!startsWith(listed, wanted))
                    continue;
                exists = true;
                if (listed.size() != wanted.size())
                    continue;
                for (const tinyxml2::XMLElement* valueElement =
                         keyElement->FirstChildElement("value");
                     valueElement; valueElement = valueElement->NextSiblingElement("value")) {
                    const char* valueName = valueElement->Attribute("name");
                    const std::string folded = foldCase(valueName ? valueName : "");
                    StoredValue value;
                    if (key.values.count(folded) == 0 && parseValue(*valueElement, value))
                        key.values.emplace(folded, std::move(value));
                }
            }
        }
    }
    return exists ? new OpenKey(std::move(key)) : nullptr;
}

}  // namespace

long RegistryKey::open(RegistryRoot root, const std::wstring& subKey) {
    close();
    handle_ = openFromFile(root, subKey);
    return handle_ ? kRegistryOk : kRegistryNotFound;
}

void RegistryKey::close() {
    delete static_cast<OpenKey*>(handle_);
    handle_ = nullptr;
}

long RegistryKey::queryValue(const std::wstring& name, uint32_t* type, void* buffer,
                             uint32_t& size) const {
    if (!handle_)
        return kRegistryNotFound;
    const OpenKey& key = *static_cast<const OpenKey*>(handle_);
    const auto found = key.values.find(foldCase(wideToUtf8(name)));
    if (found == key.values.end())
        return kRegistryNotFound;
    const StoredValue& value = found->second;
    if (type)
        *type = value.type;
    const uint32_t needed = static_cast<uint32_t>(value.data.size());
    if (!buffer || needed > size) {
        size = needed;
        return buffer ? kRegistryMoreData : kRegistryOk;
    }
    if (needed > 0)
        std::memcpy(buffer, value.data.data(), needed);
    size = needed;
    return kRegistryOk;
}

}  // namespace platform
