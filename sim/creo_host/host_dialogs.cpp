// Dialogs built component by component. Every call is recorded on its
// dialog; activation plays the user's scripted steps for that dialog and
// returns once an action has exited it (or the steps ran out: then the
// dialog ends as if closed with its close control). Values the plug-in sets
// never run update actions; only the user's steps do.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host_state.h"

namespace sim {

namespace {

// Seventeen significant digits let the text read back as the same double. For example, 0.1 is
// stored as "0.10000000000000001".
std::string formatDouble(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Items are joined by "|", so {"a", "b"} gives "a|b" and an empty list gives "".
std::string joinList(const std::vector<std::string>& items)
{
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i)
        result += (i ? "|" : "") + items[i];
    return result;
}

// What findTarget fills in. The component stays null when no kinds were asked for.
struct Target {
    HostState* state = nullptr;
    Dialog* dialog = nullptr;
    DialogComponent* component = nullptr;
};

// Finds the live dialog and, when `kinds` is not empty, its component of one
// of those kinds; records the call on the dialog. Misuse is a host error.
bool findTarget(ProAppId app, const char* function, const char* dialogName, const char* componentName,
                std::initializer_list<const char*> kinds, const std::string& value, Target& target)
{
    // The call is counted by the host even when it is refused below.
    target.state = enterHost(app, function);
    if (target.state == nullptr)
        return false;
    HostState& state = *target.state;
    // A component name is required only when component kinds are given. Dialog-level calls pass
    // none.
    if (dialogName == nullptr || (kinds.size() != 0 && componentName == nullptr)) {
        state.error(std::string(function) + " without a dialog or component name");
        return false;
    }
    target.dialog = state.liveDialog(dialogName);
    if (target.dialog == nullptr) {
        state.error(std::string(function) + ": no dialog " + dialogName);
        return false;
    }
    // The call is logged on the dialog before its component is checked, so a call naming a wrong
    // component still shows in the dialog's log.
    target.dialog->calls.push_back({function, componentName != nullptr ? componentName : "", value});
    if (kinds.size() == 0)
        return true;
    target.component = target.dialog->component(componentName);
    if (target.component == nullptr) {
        state.error(std::string(function) + ": dialog " + dialogName + " has no component " + componentName);
        return false;
    }
    // The component's kind must be one of those listed. For example, asking for {"spinbox"} on a
    // slider is refused with "name is a slider".
    for (const char* kind : kinds)
        if (target.component->kind == kind)
            return true;
    state.error(std::string(function) + ": " + componentName + " is a " + target.component->kind);
    return false;
}

// ---------------------------------------------------------------------------
// Creating, running and removing dialogs
// ---------------------------------------------------------------------------
ProError dialogCreate(ProAppId app, const char* name, const char* resourceFile, const wchar_t* folder)
{
    HostState* state = enterHost(app, "ProUIDialogCreate");
    if (state == nullptr || name == nullptr || name[0] == '\0')
        return PRO_TK_GENERAL_ERROR;
    // Only live dialogs clash, so the name of a destroyed dialog may be used again.
    if (state->liveDialog(name) != nullptr) {
        state->error(std::string("ProUIDialogCreate: dialog ") + name + " exists already");
        return PRO_TK_GENERAL_ERROR;
    }
    auto dialog = std::make_unique<Dialog>();
    dialog->name = name;
    dialog->resourceFile = resourceFile != nullptr ? resourceFile : "";
    dialog->resourceFolder = narrow(folder);
    // The creation is logged on the new dialog, but a refused dialog is dropped along with its
    // log, since it is never added to the host.
    dialog->calls.push_back({"ProUIDialogCreate", "", dialog->resourceFile});
    if (!dialog->resourceFile.empty()) {
        // This host builds dialogs in code only.
        state->error(std::string("ProUIDialogCreate: dialog resource files are not supported: ") + resourceFile);
        return PRO_TK_GENERAL_ERROR;
    }
    state->dialogs.push_back(std::move(dialog));
    return PRO_TK_NO_ERROR;
}

// Notes each component in the order it was added, with the state that matters for its kind.
void describeDialog(HostState& state, const Dialog& dialog)
{
    state.note("dialog " + dialog.name + " shown");
    for (const auto& c : dialog.components) {
        std::string line = "  " + c->kind + " " + c->name;
        std::string text = c->attribute("text");
        if (!text.empty())
            line += ": \"" + text + "\"";
        if (c->kind == "inputpanel")
            line += " value \"" + narrow(c->value.c_str()) + "\"";
        if (c->kind == "checkbutton")
            line += c->checked ? " [set]" : " [clear]";
        if (c->kind == "radiogroup")
            line += " {" + joinList(c->names) + "} selected " + joinList(c->selected);
        if (c->kind == "spinbox")
            line += " = " + c->attribute("double");
        if (c->kind == "slider")
            line += " = " + c->attribute("integer");
        state.note(line);
    }
}

void runAction(HostState& state, Dialog& dialog, DialogComponent& component, ProUIAction action, ProAppData data)
{
    if (action == nullptr)
        return;
    std::string dialogName = dialog.name;
    std::string componentName = component.name;
    // The action gets writable copies of the two names, so nothing it does to them reaches the
    // dialog's own strings.
    std::vector<char> d(dialogName.begin(), dialogName.end());
    std::vector<char> c(componentName.begin(), componentName.end());
    d.push_back('\0');
    c.push_back('\0');
    runPluginCallback(state, "the action of " + dialogName + "." + componentName,
                      [&] { action(d.data(), c.data(), data); });
}

// The whole text must parse and stay in range. For example, "2.5" is accepted, while "", "2.5x"
// and an overflowing value are refused.
bool parseDouble(const std::string& text, double& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && errno == 0;
}

// Beyond a full parse, the value must also fit an int. For example, "3000000000" is refused even
// where long holds it.
bool parseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A user cannot move a spin box or a slider past the range the plug-in gave it.
double withinRange(const DialogComponent& component, double value)
{
    // A bound that is unset or unparsable leaves that side open.
    double bound = 0.0;
    if (parseDouble(component.attribute("min"), bound) && value < bound)
        value = bound;
    if (parseDouble(component.attribute("max"), bound) && value > bound)
        value = bound;
    return value;
}

int withinRange(const DialogComponent& component, int value)
{
    // The value is clamped as a double and converted back. The slider bounds come from the int
    // setters, so the result is the value itself or one of those bounds.
    return static_cast<int>(withinRange(component, static_cast<double>(value)));
}

// One user step; false when the step cannot be taken (a host error says why).
bool runStep(HostState& state, Dialog& dialog, const ScriptStep& step)
{
    // Errors name the script line when the step carries one.
    std::string where = step.line > 0 ? "script line " + std::to_string(step.line) + ": " : "script: ";
    // Most steps use only the first value. Drag walks all of them.
    std::string value = step.values.empty() ? "" : step.values.front();
    // Every step is logged on the dialog before it is checked, refused steps included.
    dialog.calls.push_back({"user " + step.action, step.component, joinList(step.values)});
    // A close step stops the steps without a host error. With no exit requested, dialogActivate
    // then ends the dialog as closed by the user.
    if (step.action == "close") {
        state.note("  user closes " + dialog.name);
        return false;
    }
    DialogComponent* component = dialog.component(step.component);
    auto refuse = [&](const std::string& why) {
        state.error(where + step.action + " " + step.component + " in " + dialog.name + ": " + why);
        return false;
    };
    if (component == nullptr)
        return refuse("no such component");
    state.note("  user " + step.action + " " + step.component +
               (step.values.empty() ? "" : " " + joinList(step.values)));
    if (step.action == "press") {
        if (component->kind != "pushbutton")
            return refuse("not a push button");
        if (!component->enabled)
            return refuse("the button is disabled");
        // The action may call ProUIDialogExit. That only marks the dialog, and dialogActivate
        // stops before the next step.
        runAction(state, dialog, *component, component->activateAction, component->activateData);
        return true;
    }
    if (step.action == "set") {
        // A spin box or slider value is stored clamped to its range and then runs the update
        // action. An input panel returns before any action, and other kinds are refused.
        if (component->kind == "spinbox") {
            double v;
            if (!parseDouble(value, v))
                return refuse("not a number");
            // For example, with min "0" and max "10", setting "12" stores "10".
            component->attributes["double"] = formatDouble(withinRange(*component, v));
        } else if (component->kind == "slider") {
            int v;
            if (!parseInt(value, v))
                return refuse("not an integer");
            component->attributes["integer"] = std::to_string(withinRange(*component, v));
        } else if (component->kind == "inputpanel") {
            // Typing stops at the panel's maximum length.
            std::wstring text = widen(value);
            int maxlen = 0;
            // The maximum applies only when it parses and is not negative. For example, with
            // maxlen 3, typing "abcd" keeps "abc" and leaves a note.
            if (parseInt(component->attribute("maxlen"), maxlen) && maxlen >= 0 &&
                text.size() > static_cast<std::size_t>(maxlen)) {
                text.resize(static_cast<std::size_t>(maxlen));
                state.note("  the panel takes only " + std::to_string(maxlen) + " characters");
            }
            component->value = text;
            component->attributes["value"] = narrow(text.c_str());
            // Setting an input panel runs no action.
            return true;
        } else {
            return refuse("cannot be set");
        }
        runAction(state, dialog, *component, component->updateAction, component->updateData);
        return true;
    }
    if (step.action == "step") {
        if (component->kind != "spinbox")
            return refuse("not a spin box");
        // "up" and "fast_up" add the increment, and any other value subtracts it. The fast forms
        // use fastincrement. For example, 1.5 stepped "down" by 0.5 gives 1.
        const bool fast = value == "fast_up" || value == "fast_down";
        const bool up = value == "up" || value == "fast_up";
        double increment = 0.0;
        if (!parseDouble(component->attribute(fast ? "fastincrement" : "increment"), increment))
            return refuse("the spin box has no increment");
        double current = 0.0;
        // A spin box with no value yet steps from 0.
        if (!parseDouble(component->attribute("double"), current))
            current = 0.0;
        component->attributes["double"] =
            formatDouble(withinRange(*component, up ? current + increment : current - increment));
        runAction(state, dialog, *component, component->updateAction, component->updateData);
        return true;
    }
    if (step.action == "drag") {
        if (component->kind != "slider")
            return refuse("not a slider");
        // Each value is applied in turn. The update action runs for every value only when tracking
        // is on, otherwise only for the last. For example, dragging 1 2 3 without tracking runs
        // one action, with 3 stored.
        for (std::size_t i = 0; i < step.values.size(); ++i) {
            int v;
            if (!parseInt(step.values[i], v))
                return refuse("not an integer");
            component->attributes["integer"] = std::to_string(withinRange(*component, v));
            if (component->tracking || i + 1 == step.values.size())
                runAction(state, dialog, *component, component->updateAction, component->updateData);
        }
        return true;
    }
    if (step.action == "check") {
        if (component->kind != "checkbutton")
            return refuse("not a check button");
        // Any value other than "on" clears the button. No action runs.
        component->checked = value == "on";
        component->attributes["checked"] = component->checked ? "1" : "0";
        return true;
    }
    if (step.action == "select") {
        if (component->kind != "radiogroup")
            return refuse("not a radio group");
        // The value must be one of the group's names, set earlier by the plug-in. The selection
        // becomes that one name, and no action runs.
        if (std::find(component->names.begin(), component->names.end(), value) == component->names.end())
            return refuse("no button " + value);
        component->selected = {value};
        return true;
    }
    return refuse("unknown step");
}

ProError dialogActivate(ProAppId app, const char* name, int* status)
{
    Target t;
    if (!findTarget(app, "ProUIDialogActivate", name, nullptr, {}, "", t))
        return PRO_TK_GENERAL_ERROR;
    HostState& state = *t.state;
    Dialog& dialog = *t.dialog;
    // A dialog already on the active stack cannot be activated again from inside itself.
    if (std::find(state.activeDialogs.begin(), state.activeDialogs.end(), &dialog) != state.activeDialogs.end()) {
        state.error("ProUIDialogActivate: dialog " + dialog.name + " is active already");
        return PRO_TK_GENERAL_ERROR;
    }
    dialog.activations += 1;
    dialog.exitRequested = false;
    dialog.closedByUser = false;
    // Depth is the number of dialogs active beneath this one: 0 for the first, 1 for a dialog
    // activated from its action.
    dialog.depth = static_cast<int>(state.activeDialogs.size());
    state.activeDialogs.push_back(&dialog);
    describeDialog(state, dialog);

    DialogScript script;
    // With no steps scripted for this dialog's name, it closes at once as if by the user.
    if (state.script.takeDialogScript(dialog.name, script)) {
        for (const ScriptStep& step : script.steps) {
            // Checked before each step, so steps after an exit are left untaken.
            if (dialog.exitRequested || dialog.destroyed)
                break;
            if (!runStep(state, dialog, step))
                break;
        }
    }
    // Removed whatever stopped the steps. The entry is certain to be there, since it was pushed
    // above and nested activations remove only their own.
    state.activeDialogs.erase(std::find(state.activeDialogs.begin(), state.activeDialogs.end(), &dialog));
    // No exit request covers three cases: the steps ran out, a close step, or a refused step. All
    // count as closed by the user and leave status unwritten.
    if (!dialog.exitRequested) {
        dialog.closedByUser = true;
        state.note("dialog " + dialog.name + " closed by the user");
        return PRO_TK_NO_ERROR;
    }
    state.note("dialog " + dialog.name + " exited with " + std::to_string(dialog.exitStatus));
    if (status != nullptr)
        *status = dialog.exitStatus;
    return PRO_TK_NO_ERROR;
}

ProError dialogExit(ProAppId app, const char* name, int status)
{
    Target t;
    if (!findTarget(app, "ProUIDialogExit", name, nullptr, {}, std::to_string(status), t))
        return PRO_TK_GENERAL_ERROR;
    // Exit only marks the dialog. The activation loop sees the mark once the running action
    // returns.
    t.dialog->exitRequested = true;
    t.dialog->exitStatus = status;
    return PRO_TK_NO_ERROR;
}

ProError dialogDestroy(ProAppId app, const char* name)
{
    Target t;
    if (!findTarget(app, "ProUIDialogDestroy", name, nullptr, {}, "", t))
        return PRO_TK_GENERAL_ERROR;
    auto& active = t.state->activeDialogs;
    // An active dialog cannot be destroyed. A destroyed one stays in the host's list but
    // liveDialog skips it.
    if (std::find(active.begin(), active.end(), t.dialog) != active.end()) {
        t.state->error("ProUIDialogDestroy: dialog " + t.dialog->name + " is still active");
        return PRO_TK_GENERAL_ERROR;
    }
    t.dialog->destroyed = true;
    return PRO_TK_NO_ERROR;
}

ProError dialogDisableResizing(ProAppId app, const char* name)
{
    Target t;
    if (!findTarget(app, "ProUIDialogDisableResizing", name, nullptr, {}, "", t))
        return PRO_TK_GENERAL_ERROR;
    t.dialog->resizable = false;
    return PRO_TK_NO_ERROR;
}

// ---------------------------------------------------------------------------
// Adding components
// ---------------------------------------------------------------------------
ProError addComponent(ProAppId app, const char* function, const char* kind, const char* dialogName, const char* layout,
                      const char* componentName, ProUIGridopts* grid)
{
    Target t;
    // Only the dialog is checked here, with the component kind logged as the call's value.
    if (!findTarget(app, function, dialogName, nullptr, {}, kind, t))
        return PRO_TK_GENERAL_ERROR;
    // The last log entry is the one findTarget just pushed. It gets the component name here
    // because findTarget was given none.
    t.dialog->calls.back().component = componentName != nullptr ? componentName : "";
    // These refusals come after the call is logged, so they still show on the dialog.
    if (componentName == nullptr || componentName[0] == '\0' || grid == nullptr) {
        t.state->error(std::string(function) + " without a component name or grid options");
        return PRO_TK_GENERAL_ERROR;
    }
    if (t.dialog->component(componentName) != nullptr) {
        t.state->error(std::string(function) + ": " + componentName + " exists already in " + t.dialog->name);
        return PRO_TK_GENERAL_ERROR;
    }
    // A parent must be an existing layout of this dialog. Without one, the component's parent is
    // the dialog itself, stored by name.
    if (layout != nullptr) {
        DialogComponent* parent = t.dialog->component(layout);
        if (parent == nullptr || parent->kind != "layout") {
            t.state->error(std::string(function) + ": " + layout + " is no layout of " + t.dialog->name);
            return PRO_TK_GENERAL_ERROR;
        }
    }
    auto component = std::make_unique<DialogComponent>();
    component->name = componentName;
    component->kind = kind;
    component->parent = layout != nullptr ? layout : t.dialog->name;
    component->grid = *grid;
    t.dialog->components.push_back(std::move(component));
    return PRO_TK_NO_ERROR;
}

// Each generated add entry passes its own entry name as the function, and no layout.
#define SIM_DIALOG_ADD(Name, kind)                                                                                     \
    ProError Name##Impl(ProAppId app, const char* dialog, const char* component, ProUIGridopts* grid)                  \
    {                                                                                                                  \
        return addComponent(app, #Name, kind, dialog, nullptr, component, grid);                                       \
    }
SIM_DIALOG_ADD(ProUIDialogLabelAdd, "label")
SIM_DIALOG_ADD(ProUIDialogPushbuttonAdd, "pushbutton")
SIM_DIALOG_ADD(ProUIDialogSpinboxAdd, "spinbox")
SIM_DIALOG_ADD(ProUIDialogSliderAdd, "slider")
SIM_DIALOG_ADD(ProUIDialogCheckbuttonAdd, "checkbutton")
SIM_DIALOG_ADD(ProUIDialogRadiogroupAdd, "radiogroup")
SIM_DIALOG_ADD(ProUIDialogSeparatorAdd, "separator")
SIM_DIALOG_ADD(ProUIDialogLayoutAdd, "layout")
#undef SIM_DIALOG_ADD

ProError layoutPushbuttonAdd(ProAppId app, const char* dialog, const char* layout, const char* component,
                             ProUIGridopts* grid)
{
    // Refused before the host is entered, so such a call is neither counted nor logged.
    if (layout == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return addComponent(app, "ProUILayoutPushbuttonAdd", "pushbutton", dialog, layout, component, grid);
}

ProError layoutInputpanelAdd(ProAppId app, const char* dialog, const char* layout, const char* component,
                             ProUIGridopts* grid)
{
    if (layout == nullptr)
        return PRO_TK_GENERAL_ERROR;
    return addComponent(app, "ProUILayoutInputpanelAdd", "inputpanel", dialog, layout, component, grid);
}

// ---------------------------------------------------------------------------
// Attributes: each setter stores its value under an attribute name
// ---------------------------------------------------------------------------
// Finds the component of one of those kinds and stores the value's text
// under the attribute; the component, or null after a host error.
DialogComponent* setAttribute(ProAppId app, const char* function, const char* dialog, const char* component,
                              std::initializer_list<const char*> kinds, const char* attribute, const std::string& text)
{
    // The value text is both logged with the call and stored. Setting the same attribute again
    // replaces it.
    Target t;
    if (!findTarget(app, function, dialog, component, kinds, text, t))
        return nullptr;
    t.component->attributes[attribute] = text;
    return t.component;
}

ProError statusOf(const DialogComponent* component)
{
    return component != nullptr ? PRO_TK_NO_ERROR : PRO_TK_GENERAL_ERROR;
}

// These overloads let the setter macros turn any value into attribute text. A null wide text
// becomes empty.
std::string textOf(const wchar_t* text) { return narrow(text); }
std::string textOf(int value) { return std::to_string(value); }
std::string textOf(double value) { return formatDouble(value); }

// Each generated setter stores its value's text under one attribute. For example,
// ProUISliderMinintegerSet with 5 stores "5" under "min" on a slider.
#define SIM_SET_VALUE(Name, Type, attribute, ...)                                                                      \
    ProError Name##Impl(ProAppId app, const char* dialog, const char* component, Type value)                           \
    {                                                                                                                  \
        return statusOf(setAttribute(app, #Name, dialog, component, {__VA_ARGS__}, attribute, textOf(value)));         \
    }
// Spin boxes and sliders share the attribute names min and max that withinRange reads. The values
// that user steps change live under "double" and "integer".
SIM_SET_VALUE(ProUILabelTextSet, const wchar_t*, "text", "label")
SIM_SET_VALUE(ProUIPushbuttonTextSet, const wchar_t*, "text", "pushbutton")
SIM_SET_VALUE(ProUICheckbuttonTextSet, const wchar_t*, "text", "checkbutton")
SIM_SET_VALUE(ProUIPushbuttonHelptextSet, const wchar_t*, "helptext", "pushbutton")
SIM_SET_VALUE(ProUICheckbuttonHelptextSet, const wchar_t*, "helptext", "checkbutton")
SIM_SET_VALUE(ProUISpinboxHelptextSet, const wchar_t*, "helptext", "spinbox")
SIM_SET_VALUE(ProUISliderHelptextSet, const wchar_t*, "helptext", "slider")
SIM_SET_VALUE(ProUIRadiogroupHelptextSet, const wchar_t*, "helptext", "radiogroup")
SIM_SET_VALUE(ProUISpinboxInputtypeSet, int, "inputtype", "spinbox")
SIM_SET_VALUE(ProUISpinboxDigitsSet, int, "digits", "spinbox")
SIM_SET_VALUE(ProUISliderLengthSet, int, "length", "slider")
SIM_SET_VALUE(ProUISliderMinintegerSet, int, "min", "slider")
SIM_SET_VALUE(ProUISliderMaxintegerSet, int, "max", "slider")
SIM_SET_VALUE(ProUISliderIntegerSet, int, "integer", "slider")
SIM_SET_VALUE(ProUISliderOrientationSet, int, "orientation", "slider")
SIM_SET_VALUE(ProUIRadiogroupOrientationSet, int, "orientation", "radiogroup")
SIM_SET_VALUE(ProUIInputpanelInputtypeSet, int, "inputtype", "inputpanel")
SIM_SET_VALUE(ProUIInputpanelMaxlenSet, int, "maxlen", "inputpanel")
SIM_SET_VALUE(ProUISpinboxDoubleSet, double, "double", "spinbox")
SIM_SET_VALUE(ProUISpinboxDoubleincrementSet, double, "increment", "spinbox")
SIM_SET_VALUE(ProUISpinboxFastdoubleincrementSet, double, "fastincrement", "spinbox")
SIM_SET_VALUE(ProUISpinboxMindoubleSet, double, "min", "spinbox")
SIM_SET_VALUE(ProUISpinboxMaxdoubleSet, double, "max", "spinbox")
#undef SIM_SET_VALUE

#define SIM_SET_FLAG(Name, attribute, ...)                                                                             \
    ProError Name##Impl(ProAppId app, const char* dialog, const char* component)                                       \
    {                                                                                                                  \
        return statusOf(setAttribute(app, #Name, dialog, component, {__VA_ARGS__}, attribute, "1"));                   \
    }
SIM_SET_FLAG(ProUILabelUnattachLeft, "unattach_left", "label")
SIM_SET_FLAG(ProUILabelUnattachRight, "unattach_right", "label")
SIM_SET_FLAG(ProUILayoutUnattachLeft, "unattach_left", "layout")
SIM_SET_FLAG(ProUILayoutUnattachRight, "unattach_right", "layout")
#undef SIM_SET_FLAG

#define SIM_SET_ACTION(Name, slot, ...)                                                                                \
    ProError Name##Impl(ProAppId app, const char* dialog, const char* component, ProUIAction action, ProAppData data)  \
    {                                                                                                                  \
        Target t;                                                                                                      \
        if (!findTarget(app, #Name, dialog, component, {__VA_ARGS__}, action ? "action" : "none", t))                  \
            return PRO_TK_GENERAL_ERROR;                                                                               \
        t.component->slot##Action = action;                                                                            \
        t.component->slot##Data = data;                                                                                \
        return PRO_TK_NO_ERROR;                                                                                        \
    }
SIM_SET_ACTION(ProUIPushbuttonActivateActionSet, activate, "pushbutton")
SIM_SET_ACTION(ProUISpinboxUpdateActionSet, update, "spinbox")
SIM_SET_ACTION(ProUISliderUpdateActionSet, update, "slider")
#undef SIM_SET_ACTION

ProError pushbuttonEnable(ProAppId app, const char* dialog, const char* component)
{
    // Stores the attribute and sets the flag that a press step checks.
    DialogComponent* c = setAttribute(app, "ProUIPushbuttonEnable", dialog, component, {"pushbutton"}, "enabled", "1");
    if (c != nullptr)
        c->enabled = true;
    return statusOf(c);
}

ProError checkbuttonSet(ProAppId app, const char* dialog, const char* component)
{
    // The user's check step can clear the flag again.
    DialogComponent* c = setAttribute(app, "ProUICheckbuttonSet", dialog, component, {"checkbutton"}, "checked", "1");
    if (c != nullptr)
        c->checked = true;
    return statusOf(c);
}

ProError checkbuttonGetState(ProAppId app, const char* dialog, const char* component, ProBoolean* state)
{
    Target t;
    // A null output is refused before the host is entered, so the call is not counted.
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    if (!findTarget(app, "ProUICheckbuttonGetState", dialog, component, {"checkbutton"}, "", t))
        return PRO_TK_GENERAL_ERROR;
    *state = t.component->checked ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
}

ProError spinboxDoubleGet(ProAppId app, const char* dialog, const char* component, double* value)
{
    Target t;
    if (value == nullptr)
        return PRO_TK_GENERAL_ERROR;
    if (!findTarget(app, "ProUISpinboxDoubleGet", dialog, component, {"spinbox"}, "", t))
        return PRO_TK_GENERAL_ERROR;
    double v = 0.0;
    // A spin box whose value is unset or unparsable reads as 0.
    if (!parseDouble(t.component->attribute("double"), v))
        v = 0.0;
    *value = v;
    return PRO_TK_NO_ERROR;
}

ProError sliderIntegerGet(ProAppId app, const char* dialog, const char* component, int* value)
{
    Target t;
    if (value == nullptr)
        return PRO_TK_GENERAL_ERROR;
    if (!findTarget(app, "ProUISliderIntegerGet", dialog, component, {"slider"}, "", t))
        return PRO_TK_GENERAL_ERROR;
    int v = 0;
    // A slider whose value is unset or unparsable reads as 0.
    if (!parseInt(t.component->attribute("integer"), v))
        v = 0;
    *value = v;
    return PRO_TK_NO_ERROR;
}

ProError sliderEnableTracking(ProAppId app, const char* dialog, const char* component)
{
    // This flag makes a drag step run the update action for every value.
    DialogComponent* c = setAttribute(app, "ProUISliderEnableTracking", dialog, component, {"slider"}, "tracking", "1");
    if (c != nullptr)
        c->tracking = true;
    return statusOf(c);
}

// A null name becomes an empty string.
std::vector<std::string> narrowList(int count, char** names)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back(names[i] != nullptr ? names[i] : "");
    return result;
}

ProError radiogroupNamesSet(ProAppId app, const char* dialog, const char* component, int count, char** names)
{
    // Checked before the host is entered, so only well-formed calls are counted and logged.
    if (count < 0 || (count > 0 && names == nullptr))
        return PRO_TK_GENERAL_ERROR;
    std::vector<std::string> list = narrowList(count, names);
    Target t;
    if (!findTarget(app, "ProUIRadiogroupNamesSet", dialog, component, {"radiogroup"}, joinList(list), t))
        return PRO_TK_GENERAL_ERROR;
    t.component->names = list;
    return PRO_TK_NO_ERROR;
}

ProError radiogroupLabelsSet(ProAppId app, const char* dialog, const char* component, int count, wchar_t** labels)
{
    if (count < 0 || (count > 0 && labels == nullptr))
        return PRO_TK_GENERAL_ERROR;
    std::vector<std::string> list;
    // A null label narrows to an empty string.
    for (int i = 0; i < count; ++i)
        list.push_back(narrow(labels[i]));
    Target t;
    if (!findTarget(app, "ProUIRadiogroupLabelsSet", dialog, component, {"radiogroup"}, joinList(list), t))
        return PRO_TK_GENERAL_ERROR;
    t.component->labels = list;
    return PRO_TK_NO_ERROR;
}

ProError radiogroupSelectednamesSet(ProAppId app, const char* dialog, const char* component, int count, char** names)
{
    if (count < 0 || (count > 0 && names == nullptr))
        return PRO_TK_GENERAL_ERROR;
    std::vector<std::string> list = narrowList(count, names);
    Target t;
    if (!findTarget(app, "ProUIRadiogroupSelectednamesSet", dialog, component, {"radiogroup"}, joinList(list), t))
        return PRO_TK_GENERAL_ERROR;
    // Every name must already be among the group's names. One unknown name refuses the whole call
    // and leaves the selection unchanged.
    for (const std::string& name : list) {
        if (std::find(t.component->names.begin(), t.component->names.end(), name) == t.component->names.end()) {
            t.state->error("ProUIRadiogroupSelectednamesSet: " + t.component->name + " has no button " + name);
            return PRO_TK_GENERAL_ERROR;
        }
    }
    t.component->selected = list;
    return PRO_TK_NO_ERROR;
}

ProError radiogroupSelectednamesGet(ProAppId app, const char* dialog, const char* component, int* count, char*** names)
{
    if (count == nullptr || names == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Target t;
    if (!findTarget(app, "ProUIRadiogroupSelectednamesGet", dialog, component, {"radiogroup"}, "", t))
        return PRO_TK_GENERAL_ERROR;
    *count = static_cast<int>(t.component->selected.size());
    *names = t.state->allocations.newStringArray(t.component->selected);
    // The names come back as a host string array, which ProStringarrayFree takes back with the
    // same count.
    return PRO_TK_NO_ERROR;
}

ProError inputpanelValueSet(ProAppId app, const char* dialog, const char* component, const wchar_t* value)
{
    Target t;
    // A null value narrows to empty, and the panel then holds an empty string.
    std::string text = narrow(value);
    if (!findTarget(app, "ProUIInputpanelValueSet", dialog, component, {"inputpanel"}, text, t))
        return PRO_TK_GENERAL_ERROR;
    // The wide value is kept apart from the narrow attribute text. The getter returns the wide
    // one.
    t.component->value = value != nullptr ? value : L"";
    t.component->attributes["value"] = text;
    return PRO_TK_NO_ERROR;
}

ProError inputpanelWidestringGet(ProAppId app, const char* dialog, const char* component, wchar_t** value)
{
    if (value == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Target t;
    if (!findTarget(app, "ProUIInputpanelWidestringGet", dialog, component, {"inputpanel"}, "", t))
        return PRO_TK_GENERAL_ERROR;
    *value = t.state->allocations.newWideString(t.component->value);
    // The text comes back as a fresh host wide string, which ProWstringFree takes back.
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerDialogFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProUIDialogCreate, dialogCreate);
    SIM_HOST_FUNCTION(table, ProUIDialogActivate, dialogActivate);
    SIM_HOST_FUNCTION(table, ProUIDialogExit, dialogExit);
    SIM_HOST_FUNCTION(table, ProUIDialogDestroy, dialogDestroy);
    SIM_HOST_FUNCTION(table, ProUIDialogDisableResizing, dialogDisableResizing);
    SIM_HOST_FUNCTION(table, ProUIDialogLabelAdd, ProUIDialogLabelAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogPushbuttonAdd, ProUIDialogPushbuttonAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogSpinboxAdd, ProUIDialogSpinboxAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogSliderAdd, ProUIDialogSliderAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogCheckbuttonAdd, ProUIDialogCheckbuttonAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogRadiogroupAdd, ProUIDialogRadiogroupAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogSeparatorAdd, ProUIDialogSeparatorAddImpl);
    SIM_HOST_FUNCTION(table, ProUIDialogLayoutAdd, ProUIDialogLayoutAddImpl);
    SIM_HOST_FUNCTION(table, ProUILayoutPushbuttonAdd, layoutPushbuttonAdd);
    SIM_HOST_FUNCTION(table, ProUILayoutInputpanelAdd, layoutInputpanelAdd);
    SIM_HOST_FUNCTION(table, ProUILabelTextSet, ProUILabelTextSetImpl);
    SIM_HOST_FUNCTION(table, ProUIPushbuttonTextSet, ProUIPushbuttonTextSetImpl);
    SIM_HOST_FUNCTION(table, ProUICheckbuttonTextSet, ProUICheckbuttonTextSetImpl);
    SIM_HOST_FUNCTION(table, ProUIPushbuttonHelptextSet, ProUIPushbuttonHelptextSetImpl);
    SIM_HOST_FUNCTION(table, ProUICheckbuttonHelptextSet, ProUICheckbuttonHelptextSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxHelptextSet, ProUISpinboxHelptextSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderHelptextSet, ProUISliderHelptextSetImpl);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupHelptextSet, ProUIRadiogroupHelptextSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxInputtypeSet, ProUISpinboxInputtypeSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxDigitsSet, ProUISpinboxDigitsSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderLengthSet, ProUISliderLengthSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderMinintegerSet, ProUISliderMinintegerSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderMaxintegerSet, ProUISliderMaxintegerSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderIntegerSet, ProUISliderIntegerSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderOrientationSet, ProUISliderOrientationSetImpl);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupOrientationSet, ProUIRadiogroupOrientationSetImpl);
    SIM_HOST_FUNCTION(table, ProUIInputpanelInputtypeSet, ProUIInputpanelInputtypeSetImpl);
    SIM_HOST_FUNCTION(table, ProUIInputpanelMaxlenSet, ProUIInputpanelMaxlenSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxDoubleSet, ProUISpinboxDoubleSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxDoubleincrementSet, ProUISpinboxDoubleincrementSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxFastdoubleincrementSet, ProUISpinboxFastdoubleincrementSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxMindoubleSet, ProUISpinboxMindoubleSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxMaxdoubleSet, ProUISpinboxMaxdoubleSetImpl);
    SIM_HOST_FUNCTION(table, ProUILabelUnattachLeft, ProUILabelUnattachLeftImpl);
    SIM_HOST_FUNCTION(table, ProUILabelUnattachRight, ProUILabelUnattachRightImpl);
    SIM_HOST_FUNCTION(table, ProUILayoutUnattachLeft, ProUILayoutUnattachLeftImpl);
    SIM_HOST_FUNCTION(table, ProUILayoutUnattachRight, ProUILayoutUnattachRightImpl);
    SIM_HOST_FUNCTION(table, ProUIPushbuttonActivateActionSet, ProUIPushbuttonActivateActionSetImpl);
    SIM_HOST_FUNCTION(table, ProUISpinboxUpdateActionSet, ProUISpinboxUpdateActionSetImpl);
    SIM_HOST_FUNCTION(table, ProUISliderUpdateActionSet, ProUISliderUpdateActionSetImpl);
    SIM_HOST_FUNCTION(table, ProUIPushbuttonEnable, pushbuttonEnable);
    SIM_HOST_FUNCTION(table, ProUICheckbuttonSet, checkbuttonSet);
    SIM_HOST_FUNCTION(table, ProUICheckbuttonGetState, checkbuttonGetState);
    SIM_HOST_FUNCTION(table, ProUISpinboxDoubleGet, spinboxDoubleGet);
    SIM_HOST_FUNCTION(table, ProUISliderIntegerGet, sliderIntegerGet);
    SIM_HOST_FUNCTION(table, ProUISliderEnableTracking, sliderEnableTracking);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupNamesSet, radiogroupNamesSet);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupLabelsSet, radiogroupLabelsSet);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupSelectednamesSet, radiogroupSelectednamesSet);
    SIM_HOST_FUNCTION(table, ProUIRadiogroupSelectednamesGet, radiogroupSelectednamesGet);
    SIM_HOST_FUNCTION(table, ProUIInputpanelValueSet, inputpanelValueSet);
    SIM_HOST_FUNCTION(table, ProUIInputpanelWidestringGet, inputpanelWidestringGet);
}

}  // namespace sim
