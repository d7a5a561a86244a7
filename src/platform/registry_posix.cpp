// The registry read from the XML file that ZELVANE_REGISTRY names.
#include "platform/registry.h"

#include "platform/registry_file.h"
#include "platform/text.h"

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

std::string foldCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Key path as its folded components; empty components (doubled or trailing
// backslashes) do not count.
std::vector<std::string> splitKeyPath(const std::string& path)
{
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

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix)
{
    if (prefix.size() > path.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i])
            return false;
    }
    return true;
}

// Looks the key up in the registry file; null when it does not exist.
OpenKey* openFromFile(RegistryRoot root, const std::wstring& subKey)
{
    const std::vector<std::string> wanted = splitKeyPath(wideToUtf8(subKey));
    // A root always exists, as on Windows, also when the file does not list it.
    bool exists = wanted.empty();
    OpenKey key;
    const char* fileName = std::getenv(kRegistryFileVariable);
    std::vector<RegistryFileKey> listedKeys;
    if (fileName && *fileName && readRegistryFile(fileName, listedKeys)) {
        for (RegistryFileKey& listedKey : listedKeys) {
            if (listedKey.root != root)
                continue;
            const std::vector<std::string> listed = splitKeyPath(listedKey.path);
            if (!startsWith(listed, wanted))
                continue;
            exists = true;
            if (listed.size() != wanted.size())
                continue;
            for (RegistryFileValue& value : listedKey.values) {
                const std::string folded = foldCase(value.name);
                if (key.values.count(folded) == 0)
                    key.values.emplace(folded, StoredValue{value.type, std::move(value.data)});
            }
        }
    }
    return exists ? new OpenKey(std::move(key)) : nullptr;
}

}  // namespace

long RegistryKey::open(RegistryRoot root, const std::wstring& subKey)
{
    close();
    handle_ = openFromFile(root, subKey);
    return handle_ ? kRegistryOk : kRegistryNotFound;
}

void RegistryKey::close()
{
    delete static_cast<OpenKey*>(handle_);
    handle_ = nullptr;
}

long RegistryKey::queryValue(const std::wstring& name, uint32_t* type, void* buffer, uint32_t& size) const
{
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
