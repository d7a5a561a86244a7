// The settings file: whatever the file holds, reading never fails worse than
// "unreadable", and what was read survives a write and a second read.
#include "fuzz_input.h"

#include "core/plugin_settings.h"
#include "platform/text.h"
#include "core/settings_file.h"

#include <cmath>
#include <cstdlib>

namespace {

// The quality as the file keeps it: six decimals.
bool sameQuality(double written, double read)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", written);
    const double expected = std::atof(text);
    return (std::isnan(expected) && std::isnan(read)) || expected == read;
}

// A path comes back when the code page holds it. Left out are paths with
// control characters and paths of blanks alone, neither of which Windows
// takes: XML reads a carriage return back as a line feed, and drops a text of
// white space alone.
bool pathComesBack(const std::wstring& written, const std::wstring& read, const std::wstring& before)
{
    if (platform::ansiToWide(platform::wideToAnsi(written)) != written) {
        return true;  // not in the code page: no promise
    }
    for (const wchar_t c : written) {
        if (c < 0x20) {
            return true;
        }
    }
    if (!written.empty() && written.find_first_not_of(L' ') == std::wstring::npos) {
        return true;
    }
    return read == written || (written.empty() && read == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PluginSettings first;
    if (!parseSettingsText(fuzz::text(data, size), first)) {
        return 0;
    }
    PluginSettings second;
    second.exportPath = L"unchanged";
    second.fraPath = L"unchanged";
    if (!parseSettingsText(settingsText(first), second)) {
        fuzz::fail("written settings do not read back");
    }
    if (!sameQuality(first.tessellationQuality, second.tessellationQuality) || first.upAxis != second.upAxis ||
        first.selectionMode != second.selectionMode || first.promptForMechanism != second.promptForMechanism ||
        first.includeNURBS != second.includeNURBS || first.separateMaterials != second.separateMaterials ||
        first.useAssemblyMaterials != second.useAssemblyMaterials) {
        fuzz::fail("a value changed on the way through the file");
    }
    if (!pathComesBack(first.exportPath, second.exportPath, L"unchanged") ||
        !pathComesBack(first.fraPath, second.fraPath, L"unchanged")) {
        fuzz::fail("a path changed on the way through the file");
    }
    return 0;
}
