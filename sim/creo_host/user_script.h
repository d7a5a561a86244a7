// The user the simulated host plays: answers for file dialogs and the steps
// taken in each activation of a dialog, from code or from a script file.
//
// Script file format, one statement a line; '#' starts a comment line; words
// are separated by blanks, and a value runs to the end of its line:
//
//   file_save PATH | cancel | error      answer of the next save dialog
//   file_open PATH | cancel | error      answer of the next open dialog
//   dialog NAME                          steps for the next activation of NAME
//     press COMPONENT                    push a button (runs its action)
//     set COMPONENT VALUE                spin box (number), slider (integer) or
//                                        input panel (text); runs the update action.
//                                        Spin boxes and sliders stay within their
//                                        minimum and maximum, typing stops at an
//                                        input panel's maximum length
//     step SPINBOX up|down|fast_up|fast_down
//                                        press a spin box's arrows: its value moves
//                                        by the increment (fast: the fast increment);
//                                        runs the update action
//     drag SLIDER V1 V2 ...              move a slider through values; the update
//                                        action runs for each value when tracking is
//                                        on, and once at the last value otherwise
//     check COMPONENT on|off             set or clear a check button
//     select COMPONENT NAME              select a radio group's button
//     close                              close the dialog with its close control
//   end                                  ends the steps of the current dialog
//
// and the statements on models (picks, representation choices, model changes
// between commands) that user_script_models.h lists.
//
// File answers are used in order, per kind. Each activation of a dialog takes
// the first unused "dialog" block of that name; an activation without one, or
// whose steps run out before an action exits the dialog, ends as if the user
// closed the dialog. A file dialog without an answer is cancelled.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "user_script_models.h"

namespace sim {

struct ScriptStep {
    std::string action;  // press, set, step, drag, check, select, close
    std::string component;
    std::vector<std::string> values;
    int line = 0;  // script line, 0 when built in code
};

struct DialogScript {
    std::string dialog;
    std::vector<ScriptStep> steps;
};

struct FileAnswer {
    std::string kind;  // "path", "cancel" or "error"
    std::string path;
};

// Builder for the steps of one dialog activation.
class DialogSteps {
public:
    explicit DialogSteps(DialogScript* script) : script_(script) {}
    DialogSteps& press(const std::string& component);
    DialogSteps& set(const std::string& component, const std::string& value);
    DialogSteps& set(const std::string& component, double value);
    DialogSteps& step(const std::string& spinbox, const std::string& direction);  // up, down, fast_up, fast_down
    DialogSteps& drag(const std::string& slider, const std::vector<int>& values);
    DialogSteps& check(const std::string& component, bool on);
    DialogSteps& select(const std::string& component, const std::string& name);
    DialogSteps& close();

private:
    DialogSteps& add(const std::string& action, const std::string& component, std::vector<std::string> values);
    DialogScript* script_;
};

class UserScript {
public:
    void answerSaveDialog(const std::string& path) { save_.push_back({"path", path}); }
    void cancelSaveDialog() { save_.push_back({"cancel", ""}); }
    void failSaveDialog() { save_.push_back({"error", ""}); }
    void answerOpenDialog(const std::string& path) { open_.push_back({"path", path}); }
    void cancelOpenDialog() { open_.push_back({"cancel", ""}); }
    void failOpenDialog() { open_.push_back({"error", ""}); }

    // Appends the steps of the next not yet scripted activation of `name`.
    DialogSteps dialog(const std::string& name);

    // Appends what a script text or file says. False with a message naming
    // the line when a statement is not understood; nothing is added then.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Used by the host.
    bool takeFileAnswer(const std::string& dialogKind, FileAnswer& answer);
    bool takeDialogScript(const std::string& name, DialogScript& script);

    // What the user was given to do but never got to.
    std::vector<std::string> unused() const;

    // Picks, representation choices and model changes.
    ModelScript& models() { return models_; }

private:
    ModelScript models_;
    std::list<FileAnswer> save_, open_;
    std::list<DialogScript> dialogs_;
};

}  // namespace sim
