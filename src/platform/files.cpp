#include "platform/files.h"

#include "platform/process.h"

#include <cerrno>

namespace platform {

std::string folderPrefix(const std::string& path)
{
    size_t end = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

FILE* createFileBeside(const std::string& target, std::string& created, bool ownerOnly)
{
    // A short name of its own rather than the target's name with a suffix,
    // which could pass the length limit of a name where the target does not.
    const std::string stem = folderPrefix(target) + ".zv" + std::to_string(currentProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + std::to_string(attempt) + ".tmp";
        if (FILE* file = createNewFile(candidate, ownerOnly)) {
            created = candidate;
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

std::string joinPath(const std::string& a, const std::string& b)
{
    std::string out;
    out.reserve(a.size() + 1 + b.size());
    out += a;
    out += kPathSeparator;
    out += b;
    return out;
}

std::wstring joinPath(const std::wstring& a, const std::wstring& b)
{
    std::wstring out;
    out.reserve(a.size() + 1 + b.size());
    out += a;
    out += static_cast<wchar_t>(kPathSeparator);
    out += b;
    return out;
}

}  // namespace platform
