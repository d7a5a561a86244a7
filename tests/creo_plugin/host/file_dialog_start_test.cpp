/*
 * Checks how fileDialogStartFor splits the last used path into the folder and the file name a file
 * dialog starts with. The split is at the last backslash or forward slash. A path without a
 * separator is taken whole as the folder. A part longer than its limit is left empty while the
 * other part is still returned. Each case runs under a trace of its own description, so a failure
 * names the case.
 */
#include "host/file_dialog_start.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileDialogStart, FolderAndNameFromTheLastPath)
{
    struct Case {
        const wchar_t* what;
        std::wstring lastPath;
        std::wstring folder;
        std::wstring name;
    };
    const std::wstring folder259 = L"C:\\" + std::wstring(256, L'f');  // 259 characters: fits
    const std::wstring name39 = std::wstring(35, L'n') + L".zvs";      // 39 characters: fits
    // One character past the fitting name: 36 plus 4 makes 40 characters, so its case expects an
    // empty name.
    const std::wstring name40 = std::wstring(36, L'n') + L".zvs";
    const Case cases[] = {
        {L"plain", L"C:\\scenes\\car.zvs", L"C:\\scenes", L"car.zvs"},
        {L"empty", L"", L"", L""},
        {L"last separator wins", L"C:\\a\\b\\c.zvs", L"C:\\a\\b", L"c.zvs"},
        {L"forward slashes", L"/home/user/scenes/car.zvs", L"/home/user/scenes", L"car.zvs"},
        {L"no separator: all folder", L"car.zvs", L"car.zvs", L""},
        {L"trailing separator", L"C:\\scenes\\", L"C:\\scenes", L""},
        {L"longest fitting folder and name", folder259 + L"\\" + name39, folder259, name39},
        {L"name too long is left empty", L"C:\\scenes\\" + name40, L"C:\\scenes", L""},
        {L"folder too long is left empty", folder259 + L"x\\car.zvs", L"", L"car.zvs"},
        {L"whole path without separator too long", std::wstring(300, L'x'), L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what, c.what + wcslen(c.what)));
        const FileDialogStart start = fileDialogStartFor(c.lastPath);
        EXPECT_EQ(start.folder, c.folder);
        EXPECT_EQ(start.name, c.name);
    }
}
