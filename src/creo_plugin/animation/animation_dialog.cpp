#include "animation/animation_dialog.h"

#include "core/creo_plugin.h"
#include "host/dialog_grid.h"
#include "host/file_dialog_start.h"
#include "animation/frame_file.h"
#include "host/host_entry_guard.h"
#include "core/message_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "host/held.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const kDialog = "Zelvane_Animation";
const char* const kLabel = "Zelvane_Animation_Label";
const char* const kPanelLayout = "Zelvane_Animation_Layout";
const char* const kPanel = "Zelvane_Animation_Inputpanel";
const char* const kBrowseButton = "Zelvane_Animation_Browse";
const char* const kButtonLayout = "Zelvane_Animation_OK_Layout";
const char* const kExportButton = "Zelvane_Animation_Export";
const char* const kCancelButton = "Zelvane_Animation_Cancel";

constexpr int kPanelInputType = 1;
constexpr int kPanelMaxLength = PRO_PATH_SIZE;
constexpr size_t kPanelCopyField = 1024;  // the stored path shown in the panel, terminator included

CreoPlugin& pluginOf(ProAppData data) { return data ? *static_cast<CreoPlugin*>(data) : currentPlugin(); }

// The panel's text as the host hands it out, given back when the holder goes.
typedef Held<wchar_t*, ProWstringFree> PanelText;

// The panel's text; a failed read counts as an empty panel.
std::wstring readPanel(PanelText& text)
{
    wchar_t* read = nullptr;
    if (ProUIInputpanelWidestringGet(kDialog, kPanel, &read) != PRO_TK_NO_ERROR) {
        read = nullptr;
    }
    text.reset(read);
    return read != nullptr ? std::wstring(read) : std::wstring();
}

// The dialog's controls are built as far as the host lets: a control it
// cannot add or set is left out or as it is, and the dialog opens with the
// rest. So the builders below set every status aside.
void addButton(const char* layout, int column, const char* component, const char* textKey, const char* helpKey,
               ProUIAction action, CreoPlugin* plugin)
{
    ProUIGridopts grid = gridAt(0, column);
    (void)ProUILayoutPushbuttonAdd(kDialog, layout, component, &grid);
    (void)ProUIPushbuttonTextSet(kDialog, component, messageText(textKey).c_str());
    if (helpKey != nullptr) {
        (void)ProUIPushbuttonHelptextSet(kDialog, component, messageText(helpKey).c_str());
    }
    (void)ProUIPushbuttonActivateActionSet(kDialog, component, action, plugin);
}

void buildDialog(CreoPlugin& plugin)
{
    ProUIGridopts grid = gridAt(0, 0);
    (void)ProUIDialogLabelAdd(kDialog, kLabel, &grid);
    (void)ProUILabelTextSet(kDialog, kLabel, messageText("zelvanePluginAnimationLabel").c_str());
    (void)ProUILabelUnattachLeft(kDialog, kLabel);
    (void)ProUILabelUnattachRight(kDialog, kLabel);

    grid = gridAt(1, 0);
    (void)ProUIDialogLayoutAdd(kDialog, kPanelLayout, &grid);
    grid = gridAt(0, 0);
    (void)ProUILayoutInputpanelAdd(kDialog, kPanelLayout, kPanel, &grid);
    (void)ProUIInputpanelInputtypeSet(kDialog, kPanel, kPanelInputType);
    (void)ProUIInputpanelMaxlenSet(kDialog, kPanel, kPanelMaxLength);
    addButton(kPanelLayout, 1, kBrowseButton, "zelvanePluginBrowse", nullptr, onAnimationBrowse, &plugin);

    grid = gridAt(2, 0);
    (void)ProUIDialogSeparatorAdd(kDialog, "Zelvane_OK_Separator", &grid);
    grid = gridAt(3, 0);
    (void)ProUIDialogLayoutAdd(kDialog, kButtonLayout, &grid);
    (void)ProUILayoutUnattachLeft(kDialog, kButtonLayout);
    (void)ProUILayoutUnattachRight(kDialog, kButtonLayout);
    addButton(kButtonLayout, 0, kExportButton, "zelvanePluginOk", "zelvanePluginAnimationExportHelp", onAnimationExport,
              &plugin);
    addButton(kButtonLayout, 1, kCancelButton, "zelvanePluginCancel", "zelvanePluginCancel", cancelAnimationDialog,
              &plugin);
}

// Reads the frame file at the panel's path when it opens; an empty or
// unopenable path reads nothing and leaves the table as it is.
void readFrameFileAt(CreoPlugin& plugin, const std::wstring& path)
{
    if (path.empty()) {
        return;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openFile(platform::wideToUtf8(path), "r"),
                                                         &std::fclose);
    if (file) {
        readFrameFile(plugin, file.get());
    }
}

}  // namespace

bool promptForMechanismAnimation(CreoPlugin& plugin)
{
    ProMdl model = nullptr;
    if (ProMdlCurrentGet(&model) != PRO_TK_NO_ERROR) {
        return false;
    }
    if (ProUIDialogCreate(kDialog, nullptr) != PRO_TK_NO_ERROR) {
        return false;
    }
    buildDialog(plugin);
    (void)ProUIDialogDisableResizing(kDialog);  // a resizable dialog works the same
    // A stored path longer than the panel's copy leaves the panel empty rather than cut.
    const std::wstring& fraPath = plugin.pluginSettings.fraPath;
    if (!fraPath.empty() && fraPath.size() < kPanelCopyField) {
        (void)ProUIInputpanelValueSet(kDialog, kPanel, fraPath.c_str());  // else the user types it
    }
    // A dialog the host cannot run, or one closed without an exit status,
    // counts as accepted (0).
    const int status = queried(0, [](int* out) { return ProUIDialogActivate(kDialog, out); });
    (void)ProUIDialogDestroy(kDialog);  // nothing is left to do about a dialog that stays
    return status == 0;
}

void onAnimationBrowse(char*, char*, ProAppData)
{
    guardHostEntry("the animation dialog's Browse", [] {
        const FileDialogStart start = fileDialogStartFor(currentPlugin().settings().fraPath);
        ProPath chosen = {};
        // Only a plain success is a choice; every other status counts as cancelled.
        if (ProFileOpen(L"Locate .fra animation", L"*.fra", nullptr, nullptr, start.folder.c_str(), start.name.c_str(),
                        chosen) != PRO_TK_NO_ERROR) {
            return;
        }
        chosen[PRO_PATH_SIZE - 1] = L'\0';
        // A panel the host does not update keeps its text; the user may try again.
        (void)ProUIInputpanelValueSet(kDialog, kPanel, chosen);
        (void)ProUIPushbuttonEnable(kDialog, kExportButton);
    });
}

void onAnimationExport(char*, char*, ProAppData data)
{
    guardHostEntry("the animation dialog's Export", [data] {
        CreoPlugin& plugin = pluginOf(data);
        PanelText panel;
        const std::wstring path = readPanel(panel);
        plugin.setFraPath(path.c_str());
        readFrameFileAt(plugin, path);
        saveSettings(plugin);
        (void)ProUIDialogExit(kDialog, 0);  // a dialog that does not exit stays for the user to close
    });
}

void cancelAnimationDialog(char*, char*, ProAppData)
{
    guardHostEntry("the animation dialog's Cancel", [] {
        (void)ProUIDialogExit(kDialog, -3);  // a dialog that does not exit stays for the user to close
    });
}
