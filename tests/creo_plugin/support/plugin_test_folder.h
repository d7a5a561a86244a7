// A fresh working folder: the plug-in's settings file is a relative name, so
// a test (or one case of it) runs in a folder of its own, which is the
// working folder while the object lives and is removed with its contents
// afterwards.
#pragma once

#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

class PluginTestFolder {
public:
    PluginTestFolder()
    {
        const std::string folder = platform::makeTemporaryFolder("zv-creo-plugin-");
        if (folder.empty()) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder_ = std::filesystem::u8path(folder);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~PluginTestFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    PluginTestFolder(const PluginTestFolder&) = delete;
    PluginTestFolder& operator=(const PluginTestFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // name may hold slashes; the path comes in the platform's form.
    std::string operator/(const std::string& name) const
    {
        return (folder_ / std::filesystem::u8path(name)).make_preferred().u8string();
    }

    // Names in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().u8string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc) << text;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
