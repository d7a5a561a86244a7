// The message file every designation and dialog text comes from, named by
// file only: the host kit adds the text folder.
#pragma once

#include <string>

#define ZV_MESSAGE_FILE L"zelvane_plugin_msg.txt"

// The text of a message key, or empty when the host has none.
std::wstring messageText(const char* key);
