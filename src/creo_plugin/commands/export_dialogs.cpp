#include "commands/export_dialogs.h"

#include "host/dialog_grid.h"
#include "host/file_dialog_start.h"
#include "host/host_entry_guard.h"
#include "core/message_file.h"
#include "host/pro_toolkit.h"

#include <cstring>

namespace {

const char* const kFinishedDialog = "ExportFinished";

void onExportFinishedOk(char*, char*, ProAppData)
{
    // A notice that does not close leaves the user its window manager.
    guardHostEntry("ExportOk", [] { (void)ProUIDialogExit(kFinishedDialog, 0); });
}

}  // namespace

bool askForSceneFile(const std::wstring& exportPath, std::wstring& chosenPath)
{
    const FileDialogStart start = fileDialogStartFor(exportPath);
    ProPath result = {};
    const ProError status =
        ProFileSave(L"Save as zvs", L"*.zvs", nullptr, nullptr, start.folder.c_str(), start.name.c_str(), result);
    // Only a plain success is a choice: after a failure the field is not ours to trust.
    if (status != PRO_TK_NO_ERROR) {
        return false;
    }
    result[PRO_PATH_SIZE - 1] = L'\0';
    chosenPath = result;
    return true;
}

void showExportFinishedDialog(bool succeeded)
{
    if (ProUIDialogCreate(kFinishedDialog, nullptr) != PRO_TK_NO_ERROR) {
        return;
    }
    // A part of the notice the host cannot add or set is left out; the
    // notice shows what it can and the export's outcome stands. A component
    // the host did not add is not there to be set.
    ProUIGridopts labelGrid = gridAt(0, 0);
    if (ProUIDialogLabelAdd(kFinishedDialog, "ExportFinishedLabel", &labelGrid) == PRO_TK_NO_ERROR) {
        const std::wstring label =
            messageText(succeeded ? "zelvanePluginExportFinishedLabel" : "zelvanePluginExportFailedLabel");
        (void)ProUILabelTextSet(kFinishedDialog, "ExportFinishedLabel", label.c_str());
    }

    ProUIGridopts buttonGrid = gridAt(1, 0);
    if (ProUIDialogPushbuttonAdd(kFinishedDialog, "ExportOk", &buttonGrid) == PRO_TK_NO_ERROR) {
        const std::wstring ok = messageText("zelvanePluginOK");
        (void)ProUIPushbuttonTextSet(kFinishedDialog, "ExportOk", ok.c_str());
        (void)ProUIPushbuttonActivateActionSet(kFinishedDialog, "ExportOk", onExportFinishedOk, nullptr);
    }

    // The notice's answer changes nothing; it goes however it ended.
    int status = 0;
    (void)ProUIDialogActivate(kFinishedDialog, &status);
    (void)ProUIDialogDestroy(kFinishedDialog);
}
