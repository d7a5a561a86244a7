// Helpers for the live-link tests: a private temporary folder, registry files
// for one installation, environment variables set for one test, and access to
// the log file.
#pragma once

#include "FILELog.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/temporary_folder.h"
#include "test_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace livetest {

// A fresh folder under the temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() : path_(platform::makeTemporaryFolder("zv-live-")) {}
    ~TempFolder() { platform::removeFolderTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return platform::joinPath(path_, name); }
    std::string makeFolder(const std::string& name) const
    {
        std::string folder = *this / name;
        std::error_code ignored;
        std::filesystem::create_directory(std::filesystem::u8path(folder), ignored);
        return folder;
    }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One installation key "SOFTWARE\Tarnix\Zelvane <version>" in
// HKEY_CURRENT_USER. Empty texts and negative ports are left out.
struct Installation {
    int version = 9;
    std::string binFolder;
    std::string binName;
    std::string resourceFolder;
    int firstPort = -1;
    int lastPort = -1;
};

inline std::string registryXml(const Installation& install)
{
    std::ostringstream xml;
    xml << "<registry><root name=\"HKEY_CURRENT_USER\"><key path=\"SOFTWARE\\Tarnix\\Zelvane " << install.version
        << "\">";
    auto text = [&](const char* name, const std::string& value) {
        if (!value.empty())
            xml << "<value name=\"" << name << "\" type=\"text\">" << xmlEscaped(value) << "</value>";
    };
    text("BinFolder", install.binFolder);
    text("BinName", install.binName);
    text("ResourceFolder", install.resourceFolder);
    if (install.firstPort >= 0)
        xml << "<value name=\"LiveLinkPort\" type=\"number\">" << install.firstPort << "</value>";
    if (install.lastPort >= 0)
        xml << "<value name=\"LiveLinkMaxPort\" type=\"number\">" << install.lastPort << "</value>";
    xml << "</key></root></registry>";
    return xml.str();
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        hadOld_ = platform::environmentValue(name_, old_);
        platform::setEnvironmentValue(name_, value);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
            platform::setEnvironmentValue(name_, old_);
        else
            platform::unsetEnvironmentValue(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// The installation as the registry for the object's lifetime: here the
// registry file, written into file, which ZELVANE_REGISTRY names; on Windows
// the real registry (TestRegistry).
class ScopedRegistry {
public:
    ScopedRegistry(const std::string& file, const Installation& install)
    {
#ifdef _WIN32
        (void)file;
        registry_.write(registryXml(install));
#else
        env_.reset(new ScopedEnv("ZELVANE_REGISTRY", (writeFile(file, registryXml(install)), file)));
#endif
    }

private:
#ifdef _WIN32
    TestRegistry registry_;
#else
    std::unique_ptr<ScopedEnv> env_;
#endif
};

// The log keeps its file open for the process; tests that read records
// close it before and after, so each test's installation gets its own.
inline void closeLog()
{
    FILE*& stream = tnx::Output2FILE::stream();
    if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
}

// The messages of the records in a log file, prefix removed
// ("LEVEL:  message").
inline std::vector<std::string> logRecords(const std::string& logFile)
{
    std::vector<std::string> records;
    std::istringstream lines(readFile(logFile));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();  // written in text mode on Windows
        // base:line - HH:MM:SS.mmm LEVEL:  message
        size_t dash = line.find(" - ");
        size_t level = dash == std::string::npos ? std::string::npos : line.find(' ', dash + 3);
        records.push_back(level == std::string::npos ? line : line.substr(level + 1));
    }
    return records;
}

}  // namespace livetest
