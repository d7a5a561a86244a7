/*
 * Reads the model statements of a user script (pick, simprep and after) and keeps the queued
 * picks, representation answers and model changes until the host takes them. parse returns NotMine
 * for any other word, so UserScript can report it as unknown. Picks and simprep answers are taken
 * first in, first out, changes are taken by the command they follow, and unused writes whatever is
 * left back in statement form.
 */
#include "user_script_models.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Accepts only a whole decimal int. Empty text, trailing characters as in 12x, a strtol range
// error or a value beyond int all fail. errno is cleared first because strtol sets it only on
// failure.
bool parseId(const std::string& text, int& id)
{
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}

// "12/21" into its ids; "top" into none.
bool parsePath(const std::string& text, std::vector<int>& path)
{
    path.clear();
    if (text == "top")
        return true;
    // Each piece between slashes must be an id, so 12//3 and 12/ fail on their empty piece, while
    // 12/21 gives {12, 21}.
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        int id = 0;
        if (!parseId(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start), id))
            return false;
        path.push_back(id);
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// The inverse of parsePath: an empty path is written as top.
std::string pathText(const std::vector<int>& path)
{
    if (path.empty())
        return "top";
    std::string text;
    for (int id : path)
        text += (text.empty() ? "" : "/") + std::to_string(id);
    return text;
}

}  // namespace

ModelScript::Parsed ModelScript::parse(const std::string& word, const std::string& rest, std::string& error)
{
    if (word == "pick") {
        std::vector<std::string> words = splitWords(rest);
        if (words.empty()) {
            error = "pick needs paths, top or cancel";
            return Parsed::Error;
        }
        // cancel counts only as the sole word; mixed with paths, it fails as a path.
        if (words.size() == 1 && words[0] == "cancel") {
            cancelPick();
            return Parsed::Done;
        }
        std::vector<std::vector<int>> paths;
        for (const std::string& w : words) {
            std::vector<int> path;
            if (!parsePath(w, path)) {
                error = "pick: '" + w + "' is no path of ids joined by '/'";
                return Parsed::Error;
            }
            paths.push_back(path);
        }
        pick(paths);
        return Parsed::Done;
    }
    if (word == "simprep") {
        if (rest.empty()) {
            error = "simprep needs a name or cancel";
            return Parsed::Error;
        }
        if (rest == "cancel")
            cancelSimprep();
        else
            chooseSimprep(rest);
        return Parsed::Done;
    }
    // The first three words are read, and TEXT is the rest of the line with its leading blanks
    // removed and inner blanks kept, so after cmd verstamp part1 rev 2 gives the text rev 2.
    if (word == "after") {
        std::istringstream in(rest);
        std::string command, what, model;
        in >> command >> what >> model;
        std::string text;
        std::getline(in, text);
        std::size_t begin = text.find_first_not_of(" \t");
        text = begin == std::string::npos ? std::string() : text.substr(begin);
        if (command.empty() || what != "verstamp" || model.empty() || text.empty()) {
            error = "after needs COMMAND verstamp MODEL TEXT";
            return Parsed::Error;
        }
        changeVerstampAfter(command, model, text);
        return Parsed::Done;
    }
    return Parsed::NotMine;
}

// Moves other's entries onto the end of this script's queues and leaves other's queues empty;
// UserScript::parse fills a local ModelScript and appends it only on success.
void ModelScript::append(ModelScript& other)
{
    picks_.splice(picks_.end(), other.picks_);
    simpreps_.splice(simpreps_.end(), other.simpreps_);
    changes_.splice(changes_.end(), other.changes_);
}

bool ModelScript::takePick(PickAnswer& answer)
{
    if (picks_.empty())
        return false;
    answer = picks_.front();
    picks_.pop_front();
    return true;
}

bool ModelScript::takeSimprep(SimprepAnswer& answer)
{
    if (simpreps_.empty())
        return false;
    answer = simpreps_.front();
    simpreps_.pop_front();
    return true;
}

// Removes every change queued for that command, in queue order; changes for other commands stay.
std::vector<ModelChange> ModelScript::takeChangesAfter(const std::string& command)
{
    std::vector<ModelChange> taken;
    for (auto it = changes_.begin(); it != changes_.end();) {
        if (it->afterCommand == command) {
            taken.push_back(*it);
            it = changes_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// Each leftover is rebuilt as the script statement that would have queued it.
std::vector<std::string> ModelScript::unused() const
{
    std::vector<std::string> result;
    for (const auto& p : picks_) {
        std::string line = "pick";
        if (p.cancel)
            line += " cancel";
        for (const auto& path : p.paths)
            line += " " + pathText(path);
        result.push_back(line);
    }
    for (const auto& s : simpreps_)
        result.push_back("simprep " + (s.cancel ? std::string("cancel") : s.name));
    for (const auto& c : changes_)
        result.push_back("after " + c.afterCommand + " verstamp " + c.model + " " + c.verstamp);
    return result;
}

}  // namespace sim
