/*
 * Keeps the settings in a small XML file whose root element name carries the settings version.
 * Reading first loads at most 1 MiB through readSmallFile, then parseSettingsText overwrites only
 * the fields whose elements hold text. Writing builds the whole text with settingsText, writes it
 * to a temporary file and renames that over the target, so a failed save leaves the previous file
 * in place.
 */
#include "core/settings_file.h"

#include "platform/files.h"
#include "platform/text.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The version is part of the root name and so of the file name; a file saved under another version
// has another name and is not found.
constexpr int kSettingsVersion = 8;

// A settings file is a few hundred bytes; a larger one than this is not
// read at all, as if it could not be read.
constexpr size_t kMaxSettingsFileBytes = size_t(1) << 20;

// A path is read into a field of this many wide characters, its terminator
// included; a longer one does not fit and counts as missing.
constexpr size_t kPathField = 1024;

std::string rootElementName()
{
    char name[64];
    std::snprintf(name, sizeof name, "zelvane%d_plugin_settings", kSettingsVersion);
    return name;
}

const char* boolText(bool value) { return value ? "true" : "false"; }

// The element's text, or null when the element is absent or holds no text.
const char* childText(const tinyxml2::XMLElement& root, const char* name)
{
    const tinyxml2::XMLElement* element = root.FirstChildElement(name);
    return element ? element->GetText() : nullptr;
}

void readBool(const tinyxml2::XMLElement& root, const char* name, bool& value)
{
    if (const char* text = childText(root, name)) {
        // Only the exact text "true" reads as true; "True", "1" or any other text sets the flag to
        // false.
        value = std::strcmp(text, "true") == 0;
    }
}

void readPath(const tinyxml2::XMLElement& root, const char* name, std::wstring& value)
{
    if (const char* text = childText(root, name)) {
        std::wstring path = platform::ansiToWide(text);
        // A 1023-character path fits with its terminator; a 1024-character one does not, and the
        // field keeps its previous value.
        if (path.size() < kPathField) {
            value = std::move(path);
        }
    }
}

// The whole file when it opens and holds at most maxBytes bytes.
bool readSmallFile(const std::string& fileName, size_t maxBytes, std::string& content)
{
    FILE* file = platform::openFile(fileName, "rb");
    if (!file) {
        return false;
    }
    content.clear();
    char buffer[16384];
    size_t n = 0;
    bool fits = true;
    // The loop stops at the first chunk that would pass maxBytes, so an oversized file is not read
    // to its end and nothing is appended from that chunk.
    while (fits && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        fits = content.size() + n <= maxBytes;
        if (fits) {
            content.append(buffer, n);
        }
    }
    // A read error fails the call even when some content has already been appended.
    const bool ok = fits && !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Writes the whole text and closes the file; a file that could not be written
// completely is removed again.
bool writeWholeFile(const std::string& fileName, const char* text, size_t size)
{
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) {
        return false;
    }
    bool ok = std::fwrite(text, 1, size, file) == size;
    // Each of fflush and fclose is always called, even after an earlier failure, because the call
    // sits before `&& ok`; data can fail to reach the file at either step.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(fileName.c_str());
    }
    return ok;
}

}  // namespace

std::string settingsFileName() { return rootElementName() + ".xml"; }

bool readSettingsFile(const std::string& fileName, PluginSettings& settings)
{
    std::string content;
    // The text is parsed only when the file was read in full.
    return readSmallFile(fileName, kMaxSettingsFileBytes, content) && parseSettingsText(content, settings);
}

bool parseSettingsText(const std::string& content, PluginSettings& settings)
{
    tinyxml2::XMLDocument document;
    // The length is passed, so the content needs no terminator of its own.
    if (document.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    // The root element's name is not checked: any first element is read as the settings root.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (!root) {
        return false;
    }
    if (const char* text = childText(*root, "tessellationQuality")) {
        // atof and atoi give 0 for text that is not a number, and neither value is clamped. For
        // example, "abc" sets the quality to 0.0, and "9" sets an upAxis beyond 0..5.
        settings.tessellationQuality = std::atof(text);
    }
    if (const char* text = childText(*root, "upAxis")) {
        settings.upAxis = std::atoi(text);
    }
    if (const char* text = childText(*root, "selectionMode")) {
        // Any text other than these two leaves selectionMode as it was.
        if (std::strcmp(text, "automatic") == 0) {
            settings.selectionMode = 0;
        } else if (std::strcmp(text, "manual") == 0) {
            settings.selectionMode = 1;
        }
    }
    readBool(*root, "includeNURBS", settings.includeNURBS);
    readBool(*root, "separateMaterials", settings.separateMaterials);
    readBool(*root, "useAssemblyMaterials", settings.useAssemblyMaterials);
    readBool(*root, "promptForMechanism", settings.promptForMechanism);
    readPath(*root, "exportPath", settings.exportPath);
    readPath(*root, "fraPath", settings.fraPath);
    // Succeeds even when no element matched, leaving every setting unchanged.
    return true;
}

std::string settingsText(const PluginSettings& settings)
{
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\""));
    tinyxml2::XMLElement* root = document.NewElement(rootElementName().c_str());
    document.InsertEndChild(root);
    auto add = [&](const char* name, const std::string& text) {
        tinyxml2::XMLElement* element = document.NewElement(name);
        element->SetText(text.c_str());
        root->InsertEndChild(element);
    };
    char quality[512];
    // "%f" writes six decimals, so 0.2 is stored as "0.200000".
    std::snprintf(quality, sizeof quality, "%f", settings.tessellationQuality);
    add("tessellationQuality", quality);
    add("upAxis", std::to_string(settings.upAxis));
    // Any mode other than 0 is written as "manual", so a stored 2 reads back as 1.
    add("selectionMode", settings.selectionMode == 0 ? "automatic" : "manual");
    add("includeNURBS", boolText(settings.includeNURBS));
    add("separateMaterials", boolText(settings.separateMaterials));
    add("useAssemblyMaterials", boolText(settings.useAssemblyMaterials));
    add("promptForMechanism", boolText(settings.promptForMechanism));
    add("exportPath", platform::wideToAnsi(settings.exportPath));
    add("fraPath", platform::wideToAnsi(settings.fraPath));

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the terminator.
    const size_t size = printer.CStrSize() > 0 ? static_cast<size_t>(printer.CStrSize()) - 1 : 0;
    return std::string(printer.CStr(), size);
}

bool writeSettingsFile(const std::string& fileName, const PluginSettings& settings)
{
    const std::string text = settingsText(settings);
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::string temporary = fileName + ".tmp";
    if (!writeWholeFile(temporary, text.data(), text.size())) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, fileName, error);
    if (error) {
        // The result of the cleanup is ignored; the save fails either way and the old file stays.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
