/*
 * Checks loading, symbol lookup and freeing against the C library's own file. It also checks that
 * files which are not libraries, missing or empty paths, and null arguments give null.
 */
#include "platform/library.h"

#include "platform/files.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/text.h"
#else
#include <dlfcn.h>
#endif

namespace {

// The C library's own file, found through a symbol it exports (on Windows,
// through the C run time's module that the process has loaded).
std::string cLibraryPath()
{
#ifdef _WIN32
    const HMODULE module = GetModuleHandleW(L"msvcrt.dll");
    wchar_t path[MAX_PATH];
    // A length of MAX_PATH means the name was cut off, so it fails like a length of zero.
    const DWORD length = module ? GetModuleFileNameW(module, path, MAX_PATH) : 0;
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return platform::wideToUtf8(std::wstring(path, length));
#else
    Dl_info info;
    // dladdr maps strlen's address to the shared object that holds it.
    if (dladdr(reinterpret_cast<void*>(&std::strlen), &info) == 0 || !info.dli_fname)
        return std::string();
    return info.dli_fname;
#endif
}

TEST(LibraryTest, LoadsFindsSymbolsAndFrees)
{
    const std::string path = cLibraryPath();
    ASSERT_FALSE(path.empty());
    platform::LibraryHandle library = platform::loadLibrary(path);
    ASSERT_NE(library, nullptr);
    using Length = size_t (*)(const char*);
    // The looked-up strlen must count the seven characters of its argument.
    const Length length = reinterpret_cast<Length>(platform::librarySymbol(library, "strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("zelvane"), 7u);
    EXPECT_EQ(platform::librarySymbol(library, "zelvane_no_such_symbol"), nullptr);
    EXPECT_EQ(platform::librarySymbol(library, nullptr), nullptr);
    platform::freeLibrary(library);
}

TEST(LibraryTest, WhatDoesNotLoadGivesNull)
{
    TempDir dir;
    const std::string text = platform::joinPath(dir.path(), "tnxzelvanelive6_64.so");
    // A text file with a library-like name must still fail to load.
    std::ofstream(text) << "not a library";
    EXPECT_EQ(platform::loadLibrary(text), nullptr);
    EXPECT_EQ(platform::loadLibrary(platform::joinPath(dir.path(), "missing.so")), nullptr);
    EXPECT_EQ(platform::loadLibrary(""), nullptr);
    EXPECT_EQ(platform::librarySymbol(nullptr, "strlen"), nullptr);
    // Freeing a null handle is expected to return without effect.
    platform::freeLibrary(nullptr);
}

}  // namespace
