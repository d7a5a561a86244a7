#include "platform/library.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <dlfcn.h>

namespace {

// The C library's own file, found through a symbol it exports.
std::string cLibraryPath() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&std::strlen), &info) == 0 || !info.dli_fname)
        return std::string();
    return info.dli_fname;
}

TEST(LibraryTest, LoadsFindsSymbolsAndFrees) {
    const std::string path = cLibraryPath();
    ASSERT_FALSE(path.empty());
    platform::LibraryHandle library = platform::loadLibrary(path);
    ASSERT_NE(library, nullptr);
    using Length = size_t (*)(const char*);
    const Length length = reinterpret_cast<Length>(platform::librarySymbol(library, "strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("zelvane"), 7u);
    EXPECT_EQ(platform::librarySymbol(library, "zelvane_no_such_symbol"), nullptr);
    EXPECT_EQ(platform::librarySymbol(library, nullptr), nullptr);
    platform::freeLibrary(library);
}

TEST(LibraryTest, WhatDoesNotLoadGivesNull) {
    TempDir dir;
    const std::string text = dir.path() + "/tnxzelvanelive6_64.so";
    std::ofstream(text) << "not a library";
    EXPECT_EQ(platform::loadLibrary(text), nullptr);
    EXPECT_EQ(platform::loadLibrary(dir.path() + "/missing.so"), nullptr);
    EXPECT_EQ(platform::loadLibrary(""), nullptr);
    EXPECT_EQ(platform::librarySymbol(nullptr, "strlen"), nullptr);
    platform::freeLibrary(nullptr);
}

}  // namespace
