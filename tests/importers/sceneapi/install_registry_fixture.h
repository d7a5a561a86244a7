// A registry for one test (TestRegistry: a registry file here, the real
// registry on Windows), with real installation folders: each installation
// gets an executable "zelvane" (a script here, a copy of the probe program on
// Windows) and a resource folder in the test's temporary directory.
#pragma once

#include "native_path.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/temporary_folder.h"
#include "test_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// base joined with a relative path written with slashes, in the platform's
// form ("a/b" under base gives base\a\b on Windows).
inline std::string subPath(const std::string& base, const std::string& relative)
{
    std::string path = base;
    path += platform::kPathSeparator;
    for (char c : relative)
        path += c == '/' ? platform::kPathSeparator : c;
    return path;
}

class InstallRegistry {
public:
    static constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
    static constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";
    static constexpr const char* kBase = "SOFTWARE\\Tarnix\\";

    InstallRegistry() : dir_(platform::makeTemporaryFolder("zv_lookup_"))
    {
        EXPECT_FALSE(dir_.empty());
        write();
    }

    ~InstallRegistry() { platform::removeFolderTree(dir_); }

    InstallRegistry(const InstallRegistry&) = delete;
    InstallRegistry& operator=(const InstallRegistry&) = delete;

    const std::string& dir() const { return dir_; }

    // A raw value; type is "text", "number" or "binary". Writes the file.
    void value(const std::string& root, const std::string& keyPath, const std::string& name, const std::string& type,
               const std::string& content)
    {
        keys_[root][keyPath].push_back("<value name=\"" + name + "\" type=\"" + type + "\">" + escape(content) +
                                       "</value>");
        write();
    }
    void text(const std::string& root, const std::string& keyPath, const std::string& name, const std::string& content)
    {
        value(root, keyPath, name, "text", content);
    }

    // A complete installation "Zelvane <version>": executable, resource folder,
    // "BinFolder" and the given tag in the executable's folder name, so tests
    // can tell installations apart. binName, when given, is written as
    // "BinName" in place of the script's path. Returns the installation folder.
    std::string install(const std::string& root, int version, const std::string& tag, const std::string& binName = "")
    {
        const std::string home = subPath(dir_, tag);
        std::filesystem::create_directories(std::filesystem::u8path(subPath(home, "bin")));
        std::filesystem::create_directories(std::filesystem::u8path(subPath(home, "resources")));
        writeScript(subPath(home, "bin/zelvane"), "exit 0\n");
        const std::string key = std::string(kBase) + "Zelvane " + std::to_string(version);
        text(root, key, "BinName", binName.empty() ? subPath(home, "bin/zelvane") : binName);
        text(root, key, "ResourceFolder", subPath(home, "resources"));
        text(root, key, "BinFolder", subPath(home, "bin"));
        return home;
    }

    // An executable at path: here a shell script running body; on Windows
    // the probe program (tests/support/process_probe.cpp), which writes the
    // file that ZV_PROBE_MARKER names, whatever body says.
    static void writeScript(const std::string& path, const std::string& body)
    {
#ifdef _WIN32
        (void)body;
        std::error_code error;
        std::filesystem::copy_file(std::filesystem::u8path(nativePath(ZV_PROCESS_PROBE)), std::filesystem::u8path(path),
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << path;
#else
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
#endif
    }

private:
    static std::string escape(const std::string& text)
    {
        std::string out;
        for (char c : text) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else
                out += c;
        }
        return out;
    }

    void write()
    {
        std::ostringstream out;
        out << "<registry>\n";
        for (const auto& root : keys_) {
            out << "  <root name=\"" << root.first << "\">\n";
            for (const auto& key : root.second) {
                out << "    <key path=\"" << escape(key.first) << "\">\n";
                for (const std::string& value : key.second)
                    out << "      " << value << "\n";
                out << "    </key>\n";
            }
            out << "  </root>\n";
        }
        out << "</registry>\n";
        registry_.write(out.str());
    }

    std::string dir_;
    TestRegistry registry_;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> keys_;
};
