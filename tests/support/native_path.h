// Paths the build hands to the tests (source and build folders, built
// programs and libraries) in the form the running system takes. On Windows
// slashes become backslashes, and a path of the build machine's file system
// ("/work/...", a cross-build run under Wine) goes through Wine's drive Z:,
// which maps the whole Unix file system.
#pragma once

#include <string>

inline std::string nativePath(std::string path)
{
#ifdef _WIN32
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
#endif
    return path;
}
