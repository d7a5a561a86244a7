// A registry file for one test, with real installation folders: each
// installation gets an executable "zelvane" script and a resource folder in
// the test's temporary directory. ZELVANE_REGISTRY points at the file while
// the fixture lives.
#pragma once

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

class InstallRegistry {
public:
    static constexpr const char* kCurrentUser = "HKEY_CURRENT_USER";
    static constexpr const char* kLocalMachine = "HKEY_LOCAL_MACHINE";
    static constexpr const char* kBase = "SOFTWARE\\Tarnix\\";

    InstallRegistry() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zv_lookup_XXXXXX";
        if (mkdtemp(&pattern[0]))
            dir_ = pattern;
        EXPECT_FALSE(dir_.empty());
        file_ = dir_ + "/registry.xml";
        const char* previous = std::getenv(platform::kRegistryFileVariable);
        if (previous)
            previous_ = previous, hadPrevious_ = true;
        write();
    }

    ~InstallRegistry() {
        if (hadPrevious_)
            setenv(platform::kRegistryFileVariable, previous_.c_str(), 1);
        else
            unsetenv(platform::kRegistryFileVariable);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    InstallRegistry(const InstallRegistry&) = delete;
    InstallRegistry& operator=(const InstallRegistry&) = delete;

    const std::string& dir() const { return dir_; }
    const std::string& file() const { return file_; }

    // A raw value; type is "text", "number" or "binary". Writes the file.
    void value(const std::string& root, const std::string& keyPath, const std::string& name,
               const std::string& type, const std::string& content) {
        keys_[root][keyPath].push_back("<value name=\"" + name + "\" type=\"" + type + "\">" +
                                       escape(content) + "</value>");
        write();
    }
    void text(const std::string& root, const std::string& keyPath, const std::string& name,
              const std::string& content) {
        value(root, keyPath, name, "text", content);
    }

    // A complete installation "Zelvane <version>": executable, resource folder,
    // "BinFolder" and the given tag in the executable's folder name, so tests
    // can tell installations apart. binName, when given, is written as
    // "BinName" in place of the script's path. Returns the installation folder.
    std::string install(const std::string& root, int version, const std::string& tag,
                        const std::string& binName = "") {
        const std::string home = dir_ + "/" + tag;
        std::filesystem::create_directories(home + "/bin");
        std::filesystem::create_directories(home + "/resources");
        writeScript(home + "/bin/zelvane", "exit 0\n");
        const std::string key = std::string(kBase) + "Zelvane " + std::to_string(version);
        text(root, key, "BinName", binName.empty() ? home + "/bin/zelvane" : binName);
        text(root, key, "ResourceFolder", home + "/resources");
        text(root, key, "BinFolder", home + "/bin");
        return home;
    }

    static void writeScript(const std::string& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }

private:
    static std::string escape(const std::string& text) {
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

    void write() {
        std::ofstream out(file_);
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
        out.close();
        setenv(platform::kRegistryFileVariable, file_.c_str(), 1);
    }

    std::string dir_;
    std::string file_;
    std::string previous_;
    bool hadPrevious_ = false;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> keys_;
};
