// What the simulated host records of the plug-in's calls, for tests and the
// transcript: commands, dialogs with their components, file dialogs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/pro_types.h"

namespace sim {

// A command the plug-in added with ProCmdActionAdd.
struct Command {
    ProCmdId id = 0;
    std::string name;
    ProCmdAction action = nullptr;
    int priority = 0;
    ProCmdAccessFn access = nullptr;
    bool allowNonActiveWindow = false;
    bool allowAccessoryWindow = false;

    // ProCmdIconSet: every icon file name in call order, and the last one's
    // full path and whether that file exists.
    std::vector<std::string> iconHistory;
    std::string iconPath;
    bool iconFound = false;

    // ProCmdDesignate: the keys, the message file with its folder, and the
    // texts the keys resolve to (empty when the key is not in the file).
    bool designated = false;
    std::string labelKey, helpKey, descriptionKey;
    std::string messageFilePath;
    std::string labelText, helpText, descriptionText;

    int runCount = 0;

    std::string icon() const { return iconHistory.empty() ? std::string() : iconHistory.back(); }
};

// One toolkit call on a dialog, in call order: e.g. {"ProUILabelTextSet",
// "ExportFinishedLabel", "Export finished."}. Values are UTF-8; numbers in
// C formatting (%.17g for doubles); lists joined with '|'.
struct DialogCall {
    std::string function;
    std::string component;
    std::string value;
};

struct DialogComponent {
    std::string name;
    std::string kind;    // label, pushbutton, spinbox, slider, checkbutton, radiogroup,
                         // separator, layout, inputpanel
    std::string parent;  // the dialog's name, or the layout it was added to
    ProUIGridopts grid{};

    // Last value of every attribute set on it: "text", "helptext",
    // "inputtype", "digits", "double", "increment", "fastincrement", "min",
    // "max", "length", "integer", "orientation", "tracking", "maxlen",
    // "value", "unattach_left", "unattach_right", "enabled", "checked".
    std::map<std::string, std::string> attributes;
    std::vector<std::string> names;     // radio group names
    std::vector<std::string> labels;    // radio group labels (UTF-8)
    std::vector<std::string> selected;  // radio group selection
    std::wstring value;                 // input panel text
    bool checked = false;
    bool enabled = true;
    bool tracking = false;

    ProUIAction activateAction = nullptr;
    ProAppData activateData = nullptr;
    ProUIAction updateAction = nullptr;
    ProAppData updateData = nullptr;

    std::string attribute(const std::string& key) const
    {
        auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
};

struct Dialog {
    std::string name;
    std::string resourceFile;                                  // as given to ProUIDialogCreate ("" for none)
    std::string resourceFolder;                                // the folder the host kit added
    std::vector<std::unique_ptr<DialogComponent>> components;  // in order of adding
    std::vector<DialogCall> calls;

    bool resizable = true;
    bool destroyed = false;
    int activations = 0;
    int depth = 0;  // number of dialogs active around this one's activation
    bool exitRequested = false;
    int exitStatus = 0;         // status of the last ProUIDialogExit
    bool closedByUser = false;  // the script ran out: ended as by the close control

    DialogComponent* component(const std::string& componentName) const
    {
        for (const auto& c : components)
            if (c->name == componentName)
                return c.get();
        return nullptr;
    }
    // Component names in the order they were added.
    std::vector<std::string> componentNames() const
    {
        std::vector<std::string> result;
        for (const auto& c : components)
            result.push_back(c->name);
        return result;
    }
};

// A ProFileOpen or ProFileSave call and how the script answered it.
struct FileDialogRequest {
    std::string kind;  // "open" or "save"
    std::string title, filter, startFolder, defaultName;
    std::string answer;  // "path", "cancel" or "error"
    std::string path;    // the path handed back for "path"
};

}  // namespace sim
