// Message files as the simulated host reads them (the plug-in's
// text/zelvane_plugin_msg.txt): UTF-8 text made of records
//
//   key          a line holding the key alone; blanks inside it belong to
//                the key ("Zelvane Plugin Settings"), none at either end
//   text         the next line, taken as it stands, is the key's text
//
// Blank lines and lines starting with '#' may stand between records.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace sim {

class MessageFile {
public:
    // False with a message naming the line when the file cannot be read or
    // is malformed (a key with a blank at either end, a key without text, a
    // key twice).
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& content, std::string& error);

    // The key's text, or null when the file has no such key.
    const std::wstring* text(const std::string& key) const;
    const std::map<std::string, std::wstring>& texts() const { return texts_; }

private:
    std::map<std::string, std::wstring> texts_;
};

// The message files the host has read, by full path, each read once.
class MessageCatalog {
public:
    // Null when the file cannot be read or is malformed; `error` says why.
    const MessageFile* file(const std::string& path, std::string& error);

private:
    std::map<std::string, std::unique_ptr<MessageFile>> files_;
    std::map<std::string, std::string> failures_;
};

}  // namespace sim
