#include "dialogs/settings_dialog.h"

#include "core/creo_plugin.h"
#include "host/dialog_grid.h"
#include "host/host_entry_guard.h"
#include "core/message_file.h"
#include "requests/requests.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"

#include <cfloat>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kDialog = "Zelvane_Settings";
const char* const kSpinbox = "stepbox";
const char* const kSlider = "Zelvane_Tess_Level_Slider";
const char* const kSeparateMaterialsCheck = "ZelVane_Separate_Materials_Check";
const char* const kAssemblyMaterialsCheck = "ZelVane_Use_Assembly_Materials_Check";
const char* const kNurbsCheck = "ZelVane_NURBS_Check";
const char* const kAxisGroup = "Zelvane_Axis_Radiogroup";
const char* const kSelectionGroup = "Zelvane_Update_Radiogroup";
const char* const kMechanismCheck = "ZelVane_Mechanism_Prompt_Check";
const char* const kButtonLayout = "Zelvane_OK_Layout";
const char* const kUpdateButton = "Zelvane_Update";
const char* const kRenderButton = "Zelvane_Export";  // it runs Render
const char* const kOkButton = "Zelvane_OK";
const char* const kCancelButton = "Zelvane_Cancel";

constexpr int kSliderMaximum = 10000;
constexpr double kSliderScale = 10000.0;

// Radio names in the order of upAxis 0 to 5, and their built-in labels.
const char* const kAxisNames[] = {"xaxis", "yaxis", "zaxis", "nxaxis", "nyaxis", "nzaxis"};
const wchar_t* const kAxisLabels[] = {L"x", L"y", L"z", L"-x", L"-y", L"-z"};
constexpr int kAxisCount = 6;
const char* const kSelectionNames[] = {"automatic", "manual"};

// The quality the open dialog started with: Cancel gives it back however
// many steps the spin box and the slider took.
double qualityAtOpening = 0.0;

CreoPlugin& pluginOf(ProAppData data) { return data ? *static_cast<CreoPlugin*>(data) : currentPlugin(); }

// The spin box's value in single precision; values beyond the float range
// end at its limits rather than overflowing the conversion.
float singleQuality(double value)
{
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// The host's radio-group calls take writable name arrays; these hold copies.
class NameList {
public:
    NameList(const char* const* names, int count)
    {
        for (int i = 0; i < count; ++i) {
            texts_.emplace_back(names[i]);
        }
        for (std::string& text : texts_) {
            pointers_.push_back(&text[0]);
        }
    }
    int size() const { return static_cast<int>(pointers_.size()); }
    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// The dialog's controls are built as far as the host lets: a control it
// cannot add or set is left out or as it is, and the dialog opens with the
// rest. So the builders below set every status aside.
void addLabel(int row, const char* component, const std::wstring& text)
{
    ProUIGridopts grid = gridAt(row, 0);
    (void)ProUIDialogLabelAdd(kDialog, component, &grid);
    (void)ProUILabelTextSet(kDialog, component, text.c_str());
    (void)ProUILabelUnattachLeft(kDialog, component);
}

void addCheckbutton(int row, const char* component, const char* textKey, const std::wstring& help, bool set)
{
    ProUIGridopts grid = gridAt(row, 1);
    (void)ProUIDialogCheckbuttonAdd(kDialog, component, &grid);
    (void)ProUICheckbuttonTextSet(kDialog, component, messageText(textKey).c_str());
    if (!help.empty()) {
        (void)ProUICheckbuttonHelptextSet(kDialog, component, help.c_str());
    }
    if (set) {
        (void)ProUICheckbuttonSet(kDialog, component);
    }
}

// Names, labels, orientation and help text, then the selection: none when
// `selected` is negative (a value the group has no button for).
void addRadiogroup(int row, const char* component, const char* const* names, const wchar_t* const* labels, int count,
                   const char* helpKey, int selected)
{
    ProUIGridopts grid = gridAt(row, 1);
    (void)ProUIDialogRadiogroupAdd(kDialog, component, &grid);
    NameList nameList(names, count);
    (void)ProUIRadiogroupNamesSet(kDialog, component, nameList.size(), nameList.data());
    std::vector<std::wstring> labelTexts(labels, labels + count);
    std::vector<wchar_t*> labelPointers;
    for (std::wstring& text : labelTexts) {
        labelPointers.push_back(&text[0]);
    }
    (void)ProUIRadiogroupLabelsSet(kDialog, component, count, labelPointers.data());
    (void)ProUIRadiogroupOrientationSet(kDialog, component, 0);
    (void)ProUIRadiogroupHelptextSet(kDialog, component, messageText(helpKey).c_str());
    if (selected >= 0 && selected < count) {
        NameList selection(&names[selected], 1);
        (void)ProUIRadiogroupSelectednamesSet(kDialog, component, 1, selection.data());
    }
}

void addButton(int column, const char* component, const char* textKey, const char* helpKey)
{
    ProUIGridopts grid = gridAt(0, column);
    (void)ProUILayoutPushbuttonAdd(kDialog, kButtonLayout, component, &grid);
    (void)ProUIPushbuttonTextSet(kDialog, component, messageText(textKey).c_str());
    (void)ProUIPushbuttonHelptextSet(kDialog, component, messageText(helpKey).c_str());
}

void buildDialog(CreoPlugin& plugin)
{
    const PluginSettings& settings = plugin.pluginSettings;
    const std::wstring tessLabel = messageText("zelvanePluginSettingsLabelTess");
    const std::wstring tessHelp = messageText("zelvanePluginSettingsTessHelp");

    // Statuses set aside as in addLabel.
    addLabel(0, "Zelvane_Tess_Level_Label", tessLabel);
    ProUIGridopts grid = gridAt(0, 1);
    (void)ProUIDialogSpinboxAdd(kDialog, kSpinbox, &grid);
    (void)ProUISpinboxInputtypeSet(kDialog, kSpinbox, 3);
    (void)ProUISpinboxDigitsSet(kDialog, kSpinbox, 2);
    (void)ProUISpinboxDoubleSet(kDialog, kSpinbox, settings.tessellationQuality);
    (void)ProUISpinboxDoubleincrementSet(kDialog, kSpinbox, 0.05);
    (void)ProUISpinboxFastdoubleincrementSet(kDialog, kSpinbox, 0.1);
    (void)ProUISpinboxMindoubleSet(kDialog, kSpinbox, 0.0);
    (void)ProUISpinboxMaxdoubleSet(kDialog, kSpinbox, 1.0);
    (void)ProUISpinboxUpdateActionSet(kDialog, kSpinbox, onTessSpinboxChanged, &plugin);
    (void)ProUISpinboxHelptextSet(kDialog, kSpinbox, tessHelp.c_str());

    addLabel(1, "Zelvane_Tess_Level_Slider_Label", tessLabel);
    grid = gridAt(1, 1);
    (void)ProUIDialogSliderAdd(kDialog, kSlider, &grid);
    (void)ProUISliderLengthSet(kDialog, kSlider, 25);
    (void)ProUISliderMinintegerSet(kDialog, kSlider, 0);
    (void)ProUISliderMaxintegerSet(kDialog, kSlider, kSliderMaximum);
    (void)ProUISliderIntegerSet(kDialog, kSlider, sliderPositionFor(settings.tessellationQuality));
    (void)ProUISliderOrientationSet(kDialog, kSlider, 0);
    (void)ProUISliderUpdateActionSet(kDialog, kSlider, onTessSliderChanged, &plugin);
    (void)ProUISliderEnableTracking(kDialog, kSlider);
    (void)ProUISliderHelptextSet(kDialog, kSlider, tessHelp.c_str());

    addLabel(2, "ZelVane_Materials_Label", messageText("zelvanePluginSettingsLabelMaterials"));
    addCheckbutton(2, kSeparateMaterialsCheck, "zelvanePluginSettingsSeparateMaterialsLabel",
                   messageText("zelvanePluginSettingsSeparateMaterialsHelp"), settings.separateMaterials);
    addCheckbutton(3, kAssemblyMaterialsCheck, "zelvanePluginSettingsUseAssemblyAssignmentsLabel", std::wstring(),
                   settings.useAssemblyMaterials);

    addLabel(4, "ZelVane_NURBS_Label", L"NURBS:");
    addCheckbutton(4, kNurbsCheck, "zelvanePluginSettingsNURBSLabel", messageText("zelvanePluginSettingsNURBSHelp"),
                   settings.includeNURBS);

    addLabel(5, "Zelvane_Axis_Label", messageText("zelvanePluginSettingsAxisLabel"));
    addRadiogroup(5, kAxisGroup, kAxisNames, kAxisLabels, kAxisCount, "zelvanePluginSettingsAxisHelp",
                  settings.upAxis >= 0 && settings.upAxis < kAxisCount ? settings.upAxis : -1);

    addLabel(6, "Zelvane_Update_Label", messageText("zelvanePluginSettingsSelectionLabel"));
    const std::wstring automatic = messageText("zelvanePluginSettingsAutomatic");
    const std::wstring manual = messageText("zelvanePluginSettingsManual");
    const wchar_t* const selectionLabels[] = {automatic.c_str(), manual.c_str()};
    addRadiogroup(6, kSelectionGroup, kSelectionNames, selectionLabels, 2, "zelvanePluginSettingsSelectionHelp",
                  plugin.isManualSelection() ? 1 : 0);

    addLabel(7, "Zelvane_Mechanism_Prompt_Label", messageText("zelvanePluginPromptForMechanismLabel"));
    // The help text is two message texts joined, of whatever length.
    addCheckbutton(7, kMechanismCheck, "zelvanePluginPromptForMechanismCheck",
                   messageText("zelvanePluginPromptForMechanismHelp") +
                       messageText("zelvanePluginPromptForMechanismHelp2"),
                   settings.promptForMechanism);

    grid = gridAt(8, 0);
    (void)ProUIDialogSeparatorAdd(kDialog, "Zelvane_OK_Separator", &grid);
    grid = gridAt(9, 0, 2);
    (void)ProUIDialogLayoutAdd(kDialog, kButtonLayout, &grid);
    (void)ProUILayoutUnattachLeft(kDialog, kButtonLayout);
    (void)ProUILayoutUnattachRight(kDialog, kButtonLayout);
    addButton(0, kUpdateButton, "zelvanePluginUpdate", "zelvanePluginSettingsUpdateHelp");
    addButton(1, kRenderButton, "zelvanePluginRender", "zelvanePluginSettingsExportHelp");
    addButton(2, kOkButton, "zelvanePluginOK", "zelvanePluginSettingsOkHelp");
    addButton(3, kCancelButton, "zelvanePluginCancel", "zelvanePluginSettingsCancelHelp");

    // The actions come last, once every component they read exists.
    (void)ProUIPushbuttonActivateActionSet(kDialog, kUpdateButton, onSettingsUpdateButton, &plugin);
    (void)ProUIPushbuttonActivateActionSet(kDialog, kRenderButton, onSettingsRenderButton, &plugin);
    (void)ProUIPushbuttonActivateActionSet(kDialog, kOkButton, applySettingsDialog, &plugin);
    (void)ProUIPushbuttonActivateActionSet(kDialog, kCancelButton, cancelSettingsDialog, &plugin);
}

// Which of `choices` the radio group's first selected name is: its index, or
// -1 for another name; no value when nothing is selected. The host's array
// goes back before this returns.
std::optional<int> selectedChoice(const char* group, const char* const* choices, int choiceCount)
{
    int count = 0;
    char** names = nullptr;
    if (ProUIRadiogroupSelectednamesGet(kDialog, group, &count, &names) != PRO_TK_NO_ERROR || names == nullptr) {
        return std::nullopt;
    }
    std::optional<int> choice;
    if (count > 0 && names[0] != nullptr) {
        choice = -1;
        for (int i = 0; i < choiceCount; ++i) {
            if (std::strcmp(names[0], choices[i]) == 0) {
                choice = i;
                break;
            }
        }
    }
    (void)ProStringarrayFree(names, count);  // a refused release leaves nothing to undo
    return choice;
}

bool isChecked(const char* component)
{
    // A state the host cannot give counts as unchecked.
    const ProBoolean state = queried<ProBoolean>(
        PRO_B_FALSE, [&](ProBoolean* out) { return ProUICheckbuttonGetState(kDialog, component, out); });
    return state == PRO_B_TRUE;
}

// OK: every control into the settings, the settings file written, the
// dialog asked to exit as accepted.
void applySettings(CreoPlugin& plugin)
{
    double quality = 0.0;
    if (ProUISpinboxDoubleGet(kDialog, kSpinbox, &quality) == PRO_TK_NO_ERROR) {
        plugin.setTessellationQuality(singleQuality(quality));
    }
    // A group without a selection leaves its setting as it is.
    const std::optional<int> axis = selectedChoice(kAxisGroup, kAxisNames, kAxisCount);
    if (axis && *axis >= 0) {
        plugin.setUpAxis(*axis);
    }
    const std::optional<int> mode = selectedChoice(kSelectionGroup, kSelectionNames, 2);
    plugin.setSelectionMode(mode ? *mode == 1 : plugin.isManualSelection());
    plugin.setIncludeNURBS(isChecked(kNurbsCheck));
    plugin.setSeparateMaterials(isChecked(kSeparateMaterialsCheck));
    plugin.setUseAssemblyMaterials(isChecked(kAssemblyMaterialsCheck));
    plugin.setPromptForMechanism(isChecked(kMechanismCheck));
    saveSettings(plugin);
    (void)ProUIDialogExit(kDialog, 0);  // a dialog that does not exit stays for the user to close
}

}  // namespace

int sliderPositionFor(double quality)
{
    const double position = quality * kSliderScale;
    if (!(position > 0.0)) {
        return 0;  // also NaN
    }
    if (position >= kSliderMaximum) {
        return kSliderMaximum;
    }
    return static_cast<int>(position);
}

float qualityForSliderPosition(int position) { return static_cast<float>(position) / static_cast<float>(kSliderScale); }

void showSettingsDialog(CreoPlugin& plugin)
{
    loadSettings(plugin);
    ProMdl model = nullptr;
    if (ProMdlCurrentGet(&model) != PRO_TK_NO_ERROR) {
        return;
    }
    if (ProUIDialogCreate(kDialog, nullptr) != PRO_TK_NO_ERROR) {
        return;
    }
    qualityAtOpening = plugin.pluginSettings.tessellationQuality;
    buildDialog(plugin);
    // A resizable dialog works the same; its buttons' actions take the
    // answer, and it goes however it ended.
    (void)ProUIDialogDisableResizing(kDialog);
    int status = 0;
    (void)ProUIDialogActivate(kDialog, &status);
    (void)ProUIDialogDestroy(kDialog);
}

void onTessSpinboxChanged(char*, char*, ProAppData data)
{
    guardHostEntry("the quality spin box", [data] {
        CreoPlugin& plugin = pluginOf(data);
        double value = 0.0;
        if (ProUISpinboxDoubleGet(kDialog, kSpinbox, &value) != PRO_TK_NO_ERROR) {
            return;
        }
        plugin.setTessellationQuality(singleQuality(value));
        (void)ProUISliderIntegerSet(kDialog, kSlider, sliderPositionFor(value));  // else the slider lags behind
    });
}

void onTessSliderChanged(char*, char*, ProAppData data)
{
    guardHostEntry("the quality slider", [data] {
        CreoPlugin& plugin = pluginOf(data);
        int position = 0;
        if (ProUISliderIntegerGet(kDialog, kSlider, &position) != PRO_TK_NO_ERROR) {
            return;
        }
        const float quality = qualityForSliderPosition(position);
        plugin.setTessellationQuality(quality);
        (void)ProUISpinboxDoubleSet(kDialog, kSpinbox, static_cast<double>(quality));  // else the box lags behind
    });
}

void applySettingsDialog(char*, char*, ProAppData data)
{
    guardHostEntry("the settings dialog's OK", [data] { applySettings(pluginOf(data)); });
}

void cancelSettingsDialog(char*, char*, ProAppData data)
{
    guardHostEntry("the settings dialog's Cancel", [data] {
        CreoPlugin& plugin = pluginOf(data);
        plugin.previousQuality = qualityAtOpening;
        plugin.restoreTessellationQuality();
        (void)ProUIDialogExit(kDialog, -3);  // a dialog that does not exit stays for the user to close
    });
}

void onSettingsRenderButton(char*, char*, ProAppData data)
{
    guardHostEntry("the settings dialog's Render", [data] {
        CreoPlugin& plugin = pluginOf(data);
        applySettings(plugin);
        renderViaLiveLink(plugin);
    });
}

void onSettingsUpdateButton(char*, char*, ProAppData data)
{
    guardHostEntry("the settings dialog's Update", [data] {
        CreoPlugin& plugin = pluginOf(data);
        applySettings(plugin);
        updateViaLiveLink(plugin);
    });
}
