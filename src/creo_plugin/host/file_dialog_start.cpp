/*
 * Splits the last chosen path at its final slash or backslash into a start folder and a file name,
 * keeping each only when it fits its host field.
 */
#include "host/file_dialog_start.h"

#include "host/pro_types.h"

namespace {

constexpr size_t kStartFolderField = PRO_PATH_SIZE;  // terminator included
constexpr size_t kDefaultNameField = 40;             // terminator included

}  // namespace

FileDialogStart fileDialogStartFor(const std::wstring& lastPath)
{
    FileDialogStart start;
    const size_t separator = lastPath.find_last_of(L"\\/");
    std::wstring folder = lastPath;
    std::wstring name;
    if (separator != std::wstring::npos) {
        folder = lastPath.substr(0, separator);
        name = lastPath.substr(separator + 1);
    }
    // Strictly less than the field, so the terminator still fits; a longer folder stays empty
    // rather than being cut.
    if (folder.size() < kStartFolderField) {
        start.folder = folder;
    }
    if (name.size() < kDefaultNameField) {
        start.name = name;
    }
    return start;
}
