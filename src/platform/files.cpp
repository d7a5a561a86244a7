#include "platform/files.h"

namespace platform {

std::string folderPrefix(const std::string& path) {
    size_t end = path.find_last_of(kPathSeparator == '/' ? "/" : "\\/");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string joinPath(const std::string& a, const std::string& b) {
    std::string out;
    out.reserve(a.size() + 1 + b.size());
    out += a;
    out += kPathSeparator;
    out += b;
    return out;
}

std::wstring joinPath(const std::wstring& a, const std::wstring& b) {
    std::wstring out;
    out.reserve(a.size() + 1 + b.size());
    out += a;
    out += static_cast<wchar_t>(kPathSeparator);
    out += b;
    return out;
}

}  // namespace platform
