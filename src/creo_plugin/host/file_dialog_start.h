// Where the host's file dialogs start: the folder and the file name of the
// last path chosen (the scene file for Export, the frame file for Browse).
#pragma once

#include <string>

// The folder ends before the last separator and the name follows it; a path
// without a separator is all folder. A value that does not fit the host's
// field (260 characters for the folder, 40 for the name, terminators
// included) is left empty rather than cut.
struct FileDialogStart {
    std::wstring folder;  // at most 259 characters
    std::wstring name;    // at most 39 characters
};
FileDialogStart fileDialogStartFor(const std::wstring& lastPath);
