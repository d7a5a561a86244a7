/*
 * Parses message files into maps from key to wide text and keeps each parsed file per path.
 * MessageFile::parse reads records made of a key line and the text line after it, skipping blank
 * lines and lines that start with '#', and replaces its map only when the whole content is well
 * formed. MessageFile::load reads the file and puts the path in front of any parse error.
 * MessageCatalog::file loads each path once and keeps either the parsed file or the error, so a
 * path that failed is not read again and gives the same message each time.
 */
#include "message_catalog.h"

#include <sstream>

#include "platform/text.h"
#include "input_file.h"

namespace sim {

bool MessageFile::parse(const std::string& content, std::string& error)
{
    // Filled apart from texts_ so that a malformed file leaves the map from an earlier successful
    // parse as it was.
    std::map<std::string, std::wstring> texts;
    std::istringstream lines(content);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Dropping a trailing carriage return makes files with CRLF line ends give the same keys
        // as files with LF ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line of only spaces and tabs counts as blank, while '#' marks a comment only in the
        // first column.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        // Blanks inside a key are part of it; at either end they would be invisible.
        if (line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t') {
            error = "line " + std::to_string(number) + ": a key neither starts nor ends with a blank";
            return false;
        }
        std::string key = line;
        std::string text;
        // The next line is always taken as the text, even when it is empty or starts with '#'; for
        // example "key" followed by "# x" gives the key the text "# x".
        if (!std::getline(lines, text)) {
            error = "line " + std::to_string(number) + ": key " + key + " has no text";
            return false;
        }
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (!texts.emplace(key, platform::utf8ToWide(text)).second) {
            error = "line " + std::to_string(number - 1) + ": key " + key + " appears twice";
            return false;
        }
    }
    texts_ = std::move(texts);
    return true;
}

bool MessageFile::load(const std::string& path, std::string& error)
{
    std::string content;
    if (!readWholeFile(path, content)) {
        error = "cannot read " + path;
        return false;
    }
    if (!parse(content, error)) {
        // Parse errors start with "line N", so the message reads "path: line N: ...".
        error = path + ": " + error;
        return false;
    }
    return true;
}

const std::wstring* MessageFile::text(const std::string& key) const
{
    auto it = texts_.find(key);
    // The pointer stays valid only until a later successful parse replaces the map.
    return it == texts_.end() ? nullptr : &it->second;
}

const MessageFile* MessageCatalog::file(const std::string& path, std::string& error)
{
    auto found = files_.find(path);
    if (found != files_.end())
        return found->second.get();
    auto failed = failures_.find(path);
    if (failed != failures_.end()) {
        error = failed->second;
        return nullptr;
    }
    auto file = std::make_unique<MessageFile>();
    if (!file->load(path, error)) {
        // Keeping the failure means later calls return the same error without reading the file
        // again, so a file corrected on disk is not read again.
        failures_[path] = error;
        return nullptr;
    }
    // Files are held by unique_ptr and never removed, so the returned pointer lasts as long as the
    // catalog.
    return files_.emplace(path, std::move(file)).first->second.get();
}

}  // namespace sim
