// Helpers for the dialog tests: the message file's texts, and what the host
// recorded of a dialog's calls.
#pragma once

#include "creo_host.h"
#include "host_records.h"
#include "message_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogtest {

// The text of a key of the bundled message file, UTF-8.
inline std::string messageText(const std::string& key)
{
    static sim::MessageFile file;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = file.load(std::string(ZV_SOURCE_ROOT) + "/text/zelvane_plugin_msg.txt", error);
        EXPECT_TRUE(loaded) << error;
    }
    const std::wstring* text = file.text(key);
    if (text == nullptr) {
        ADD_FAILURE() << "no message key " << key;
        return std::string();
    }
    return std::string(text->begin(), text->end());  // the bundled texts are ASCII
}

// The functions called on one component of the dialog, in order (the user's
// steps among them as "user press" and the like).
inline std::vector<std::string> callsOn(const sim::Dialog& dialog, const std::string& component)
{
    std::vector<std::string> functions;
    for (const sim::DialogCall& call : dialog.calls) {
        if (call.component == component) {
            functions.push_back(call.function);
        }
    }
    return functions;
}

// The values given by `function` to one component, in order.
inline std::vector<std::string> valuesOf(const sim::Dialog& dialog, const std::string& function,
                                         const std::string& component)
{
    std::vector<std::string> values;
    for (const sim::DialogCall& call : dialog.calls) {
        if (call.function == function && call.component == component) {
            values.push_back(call.value);
        }
    }
    return values;
}

// Position of the first (or last) call of `function`, -1 when there is none.
inline int firstCall(const sim::Dialog& dialog, const std::string& function)
{
    for (size_t i = 0; i < dialog.calls.size(); ++i) {
        if (dialog.calls[i].function == function) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline int lastCallEndingIn(const sim::Dialog& dialog, const std::string& suffix)
{
    int last = -1;
    for (size_t i = 0; i < dialog.calls.size(); ++i) {
        const std::string& f = dialog.calls[i].function;
        if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) {
            last = static_cast<int>(i);
        }
    }
    return last;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Ends the host and expects it left clean: no misuse of the host, nothing
// the plug-in was given still held (`leak` says what that would be), every
// scripted step used.
inline void expectCleanEnd(sim::CreoHost& host, const char* leak)
{
    host.terminate();
    EXPECT_TRUE(host.errors().empty()) << joined(host.errors());
    EXPECT_EQ(host.liveAllocations(), 0u) << leak;
    EXPECT_TRUE(host.script().unused().empty()) << joined(host.script().unused());
}

// The file dialog the host was asked for, against what the plug-in should
// have asked: its kind, title, filter, start folder and default name.
inline void expectFileDialog(const sim::FileDialogRequest& request, const std::string& kind, const std::string& title,
                             const std::string& filter, const std::string& startFolder, const std::string& defaultName)
{
    EXPECT_EQ(request.kind, kind);
    EXPECT_EQ(request.title, title);
    EXPECT_EQ(request.filter, filter);
    EXPECT_EQ(request.startFolder, startFolder);
    EXPECT_EQ(request.defaultName, defaultName);
}

// One component the dialog must have: where it stands and what it says.
struct ExpectedComponent {
    const char* name;
    const char* kind;
    const char* parent;
    int row, column, cells;
    std::string text, help;
};

// The dialog holds exactly these components, in this order of creation,
// each of its kind, parent, grid place and width, text and help text.
inline void expectComponents(const sim::Dialog& dialog, const std::vector<ExpectedComponent>& expected)
{
    std::vector<std::string> names;
    for (const ExpectedComponent& e : expected) {
        names.push_back(e.name);
    }
    ASSERT_EQ(dialog.componentNames(), names);
    for (const ExpectedComponent& e : expected) {
        SCOPED_TRACE(e.name);
        const sim::DialogComponent& c = *dialog.component(e.name);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.parent, e.parent);
        EXPECT_EQ(c.grid.row, e.row);
        EXPECT_EQ(c.grid.column, e.column);
        EXPECT_EQ(c.grid.horzCells, e.cells);
        EXPECT_EQ(c.attribute("text"), e.text);
        EXPECT_EQ(c.attribute("helptext"), e.help);
    }
}

}  // namespace dialogtest
