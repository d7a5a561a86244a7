// The Export command's two dialogs: the save dialog that picks the scene
// file, and the small dialog that reports the end of an export.
#pragma once

#include <string>

// Runs the host's save dialog for a ".zvs" file. True with the chosen path
// when the user chose one; false when cancelled or when the dialog failed.
bool askForSceneFile(const std::wstring& exportPath, std::wstring& chosenPath);

// Shows "ExportFinished" modally: the finished text, or the failure text when
// the scene file could not be written.
void showExportFinishedDialog(bool succeeded);
