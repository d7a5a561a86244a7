// The part of the user script that works on models rather than dialogs:
// what the user picks when asked to select (ProSelect), which simplified
// representation the user chooses (ProSimprepSelect), and changes the user
// makes to models between commands.
//
//   pick PATH [PATH ...]          answer of the next selection: each PATH is the
//                                 component ids from the top model joined by '/'
//                                 ("12/21"); "top" is the top model itself
//   pick cancel                   the next selection is cancelled
//   simprep NAME | cancel         answer of the next choice of representation
//   after COMMAND verstamp MODEL TEXT
//                                 once COMMAND next ends, MODEL's version becomes
//                                 TEXT (so the next request sees it changed)
//
// Answers are used in order; a selection or choice without one is cancelled.
#pragma once

#include <list>
#include <string>
#include <vector>

namespace sim {

struct PickAnswer {
    bool cancel = false;
    std::vector<std::vector<int>> paths;  // ids from the top model; empty: the top model
};

struct SimprepAnswer {
    bool cancel = false;
    std::string name;
};

struct ModelChange {
    std::string afterCommand;
    std::string model;
    std::string verstamp;
};

class ModelScript {
public:
    void pick(const std::vector<std::vector<int>>& paths) { picks_.push_back(PickAnswer{false, paths}); }
    void cancelPick() { picks_.push_back(PickAnswer{true, {}}); }
    void chooseSimprep(const std::string& name) { simpreps_.push_back(SimprepAnswer{false, name}); }
    void cancelSimprep() { simpreps_.push_back(SimprepAnswer{true, ""}); }
    void changeVerstampAfter(const std::string& command, const std::string& model, const std::string& verstamp)
    {
        changes_.push_back(ModelChange{command, model, verstamp});
    }

    enum class Parsed { NotMine, Done, Error };
    // One statement of a script file: NotMine when `word` starts no statement
    // of this part; Error with `error` set when the statement is malformed.
    Parsed parse(const std::string& word, const std::string& rest, std::string& error);
    // Moves what `other` holds behind what this one holds.
    void append(ModelScript& other);

    // Used by the host.
    bool takePick(PickAnswer& answer);
    bool takeSimprep(SimprepAnswer& answer);
    std::vector<ModelChange> takeChangesAfter(const std::string& command);

    std::vector<std::string> unused() const;

private:
    std::list<PickAnswer> picks_;
    std::list<SimprepAnswer> simpreps_;
    std::list<ModelChange> changes_;
};

}  // namespace sim
