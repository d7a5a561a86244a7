/*
 * Collects what the simulated user will do: file dialog answers in a save queue and an open queue,
 * step blocks for dialog activations, and model statements that go to ModelScript. Entries come
 * from code, where UserScript::dialog returns a DialogSteps builder that appends to a new block,
 * or from script text through parse. The host then removes them in order with takeFileAnswer and
 * takeDialogScript, and unused reports what remains in script syntax.
 */
#include "user_script.h"

#include <cstdio>
#include <sstream>

#include "input_file.h"

namespace sim {

// script_ points into UserScript's std::list of blocks, whose elements do not move when others are
// added, so a builder stays usable while more blocks are appended. Once takeDialogScript erases
// its block, the builder must not be used.
DialogSteps& DialogSteps::add(const std::string& action, const std::string& component, std::vector<std::string> values)
{
    ScriptStep step;
    step.action = action;
    step.component = component;
    step.values = std::move(values);
    script_->steps.push_back(std::move(step));
    return *this;
}

DialogSteps& DialogSteps::press(const std::string& component) { return add("press", component, {}); }
DialogSteps& DialogSteps::set(const std::string& component, const std::string& value)
{
    return add("set", component, {value});
}
DialogSteps& DialogSteps::set(const std::string& component, double value)
{
    char text[64];
    // %.17g keeps enough digits for the text to read back as the same double: 0.1 becomes
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return add("set", component, {text});
}
DialogSteps& DialogSteps::step(const std::string& spinbox, const std::string& direction)
{
    return add("step", spinbox, {direction});
}
DialogSteps& DialogSteps::drag(const std::string& slider, const std::vector<int>& values)
{
    std::vector<std::string> texts;
    for (int v : values)
        texts.push_back(std::to_string(v));
    return add("drag", slider, texts);
}
DialogSteps& DialogSteps::check(const std::string& component, bool on)
{
    return add("check", component, {on ? "on" : "off"});
}
DialogSteps& DialogSteps::select(const std::string& component, const std::string& name)
{
    return add("select", component, {name});
}
DialogSteps& DialogSteps::close() { return add("close", "", {}); }

// Each call adds a new block even if one of that name exists; activations take the blocks of a
// name in the order they were added.
DialogSteps UserScript::dialog(const std::string& name)
{
    dialogs_.push_back(DialogScript{name, {}});
    return DialogSteps(&dialogs_.back());
}

namespace {

// Strips \r as well, so script files with CRLF line ends parse like LF ones.
std::string trim(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Splits off the first word; the rest (trimmed) stays in `rest`.
std::string firstWord(const std::string& text, std::string& rest)
{
    std::size_t end = text.find_first_of(" \t");
    if (end == std::string::npos) {
        rest.clear();
        return text;
    }
    rest = trim(text.substr(end));
    return text.substr(0, end);
}

}  // namespace

// Statements go into local queues first and are spliced onto the members only after the whole text
// parses, so a failing line leaves the script as it was. The block opened by a dialog statement
// receives steps until end. A new dialog line opens another block without an end, and a block
// still open at the end of the text is kept.
bool UserScript::parse(const std::string& text, std::string& error)
{
    std::list<FileAnswer> save, open;
    std::list<DialogScript> dialogs;
    ModelScript models;
    DialogScript* current = nullptr;
    std::istringstream lines(text);
    std::string raw;
    // Counts every line, blank and comment lines included, so error messages match the file's own
    // numbering.
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = "script line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::string rest;
        std::string word = firstWord(line, rest);
        if (word == "file_save" || word == "file_open") {
            if (rest.empty())
                return fail(word + " needs a path, cancel or error");
            FileAnswer answer{"path", rest};
            // Only the exact words cancel and error become kinds; anything else, with inner blanks
            // kept, is taken as a path.
            if (rest == "cancel" || rest == "error")
                answer = FileAnswer{rest, ""};
            (word == "file_save" ? save : open).push_back(answer);
        } else if (word == "dialog") {
            if (rest.empty())
                return fail("dialog needs a name");
            dialogs.push_back(DialogScript{rest, {}});
            // This pointer into the local list stays valid as more blocks are pushed, because
            // std::list never moves its elements.
            current = &dialogs.back();
        } else if (word == "end") {
            if (current == nullptr)
                return fail("end without dialog");
            current = nullptr;
        } else if (word == "press" || word == "set" || word == "step" || word == "drag" || word == "check" ||
                   word == "select" || word == "close") {
            if (current == nullptr)
                return fail(word + " outside a dialog block");
            ScriptStep step;
            step.action = word;
            step.line = lineNumber;
            if (word != "close") {
                std::string value;
                step.component = firstWord(rest, value);
                if (step.component.empty())
                    return fail(word + " needs a component");
                if (word == "press") {
                    if (!value.empty())
                        return fail("press takes only a component");
                } else if (word == "drag") {
                    // Drag values are split on blanks and kept as text; whether they are integers
                    // is not checked here.
                    std::istringstream numbers(value);
                    std::string number;
                    while (numbers >> number)
                        step.values.push_back(number);
                    if (step.values.empty())
                        return fail("drag needs values");
                } else {
                    if (value.empty())
                        return fail(word + " needs a value");
                    if (word == "check" && value != "on" && value != "off")
                        return fail("check takes on or off");
                    if (word == "step" && value != "up" && value != "down" && value != "fast_up" &&
                        value != "fast_down")
                        return fail("step takes up, down, fast_up or fast_down");
                    step.values.push_back(value);
                }
            } else if (!rest.empty()) {
                return fail("close takes nothing");
            }
            current->steps.push_back(step);
        } else {
            std::string message;
            // Any other word is offered to the model statements; NotMine means none of them knows
            // the word.
            ModelScript::Parsed parsed = models.parse(word, rest, message);
            if (parsed == ModelScript::Parsed::Error)
                return fail(message);
            if (parsed == ModelScript::Parsed::NotMine)
                return fail("unknown statement '" + word + "'");
        }
    }
    // The new entries go after whatever code or earlier scripts added, which keeps the order
    // within each kind.
    models_.append(models);
    save_.splice(save_.end(), save);
    open_.splice(open_.end(), open);
    dialogs_.splice(dialogs_.end(), dialogs);
    return true;
}

bool UserScript::load(const std::string& path, std::string& error)
{
    std::string content;
    if (!readWholeFile(path, content)) {
        error = "cannot read script " + path;
        return false;
    }
    return parse(content, error);
}

bool UserScript::takeFileAnswer(const std::string& dialogKind, FileAnswer& answer)
{
    // Any kind other than save reads the open queue.
    std::list<FileAnswer>& queue = dialogKind == "save" ? save_ : open_;
    if (queue.empty())
        return false;
    answer = queue.front();
    queue.pop_front();
    return true;
}

bool UserScript::takeDialogScript(const std::string& name, DialogScript& script)
{
    // Takes the first remaining block with that name, copied out and erased, so the next
    // activation of the same dialog gets the following block.
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
        if (it->dialog == name) {
            script = *it;
            dialogs_.erase(it);
            return true;
        }
    }
    return false;
}

// Each leftover is written as the statement that would have added it; a dialog block is listed by
// its name only, not by its steps.
std::vector<std::string> UserScript::unused() const
{
    std::vector<std::string> result;
    for (const auto& a : save_)
        result.push_back("file_save " + (a.kind == "path" ? a.path : a.kind));
    for (const auto& a : open_)
        result.push_back("file_open " + (a.kind == "path" ? a.path : a.kind));
    for (const auto& d : dialogs_)
        result.push_back("dialog " + d.dialog);
    for (const auto& m : models_.unused())
        result.push_back(m);
    return result;
}

}  // namespace sim
