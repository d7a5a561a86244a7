// The registry file: the XML form of registry keys and values described in
// registry.h. The POSIX registry reads it; on Windows the tests write what it
// lists into the real registry.
#pragma once

#include "platform/registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RegistryFileValue {
    std::string name;                 // UTF-8, empty for the key's default value
    uint32_t type = 0;                // kRegistryText, kRegistryNumber or kRegistryBinary
    std::vector<unsigned char> data;  // as RegSetValueExW stores it
};

struct RegistryFileKey {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::string path;  // UTF-8, backslash-separated, as listed
    std::vector<RegistryFileValue> values;
};

// The keys in document order, each with its well-formed values in document
// order (malformed values and unknown types are left out; keys under an
// unknown root too). False when the text is not XML or its root element is
// not "registry".
bool parseRegistryText(const std::string& xml, std::vector<RegistryFileKey>& keys);

// parseRegistryText on the file's contents; false when the file does not open.
bool readRegistryFile(const std::string& utf8Path, std::vector<RegistryFileKey>& keys);

}  // namespace platform
