// Commands, designations, icons and message texts.
#include <cwchar>

#include "host_state.h"
#include "platform/files.h"

namespace sim {

namespace {

// A null folder narrows to an empty string and a null file name becomes empty, so either may be
// absent.
std::string folderPath(const wchar_t* folder, const char* file)
{
    return platform::joinPath(narrow(folder), file != nullptr ? file : "");
}

ProError cmdActionAdd(ProAppId app, const char* name, ProCmdAction action, int priority, ProCmdAccessFn access,
                      ProBoolean allowNonActiveWindow, ProBoolean allowAccessoryWindow, ProCmdId* id)
{
    HostState* state = enterHost(app, "ProCmdActionAdd");
    // An empty name is refused like a missing one.
    if (state == nullptr || name == nullptr || name[0] == '\0' || action == nullptr || id == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Names are unique. A second add under a taken name only leaves a note, not a host error, and
    // returns failure.
    if (state->commandByName(name) != nullptr) {
        state->note(std::string("command ") + name + " refused: the name is taken");
        return PRO_TK_GENERAL_ERROR;
    }
    auto command = std::make_unique<Command>();
    // Ids count up from 1 with the list's size, so each new command gets the next id for as long
    // as the list only grows.
    command->id = static_cast<ProCmdId>(state->commands.size() + 1);
    command->name = name;
    command->action = action;
    command->priority = priority;
    command->access = access;
    command->allowNonActiveWindow = allowNonActiveWindow != 0;
    command->allowAccessoryWindow = allowAccessoryWindow != 0;
    *id = command->id;
    state->commands.push_back(std::move(command));
    return PRO_TK_NO_ERROR;
}

// A null key resolves to an empty string. With no file, or no such key, the key text itself is
// returned.
std::string resolve(const MessageFile* file, const char* key)
{
    std::string k = key != nullptr ? key : "";
    if (file != nullptr)
        if (const std::wstring* text = file->text(k))
            return narrow(text->c_str());
    return k;  // the host shows a key it cannot resolve as it stands
}

ProError cmdDesignate(ProAppId app, ProCmdId id, const char* labelKey, const char* helpKey, const char* descriptionKey,
                      const wchar_t* messageFile, const wchar_t* folder)
{
    HostState* state = enterHost(app, "ProCmdDesignate");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Command* command = state->commandById(id);
    if (command == nullptr || labelKey == nullptr || messageFile == nullptr)
        return PRO_TK_GENERAL_ERROR;
    command->designated = true;
    command->labelKey = labelKey;
    command->helpKey = helpKey != nullptr ? helpKey : "";
    command->descriptionKey = descriptionKey != nullptr ? descriptionKey : "";
    // With a null folder, the path is the message file name joined to an empty folder.
    command->messageFilePath = platform::joinPath(narrow(folder), narrow(messageFile));
    std::string error;
    // On failure, the message store leaves the reason in error, which is reported below.
    const MessageFile* file = state->messages.file(command->messageFilePath, error);
    // The texts are resolved before the file check, so a command whose message file is missing
    // still keeps its keys as its label, help and description texts.
    command->labelText = resolve(file, labelKey);
    command->helpText = resolve(file, helpKey);
    command->descriptionText = resolve(file, descriptionKey);
    if (file == nullptr) {
        state->error("designation of " + command->name + ": " + error);
        return PRO_TK_GENERAL_ERROR;
    }
    return PRO_TK_NO_ERROR;
}

ProError cmdIconSet(ProAppId app, ProCmdId id, const char* iconFile, const wchar_t* folder)
{
    HostState* state = enterHost(app, "ProCmdIconSet");
    if (state == nullptr)
        return PRO_TK_GENERAL_ERROR;
    Command* command = state->commandById(id);
    if (command == nullptr || iconFile == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // Every icon the plug-in sets is kept in iconHistory in call order. The path and the found
    // flag describe the last one, even when it is missing.
    command->iconHistory.push_back(iconFile);
    command->iconPath = folderPath(folder, iconFile);
    command->iconFound = platform::isReadableFile(command->iconPath);
    if (!command->iconFound) {
        state->error("icon of " + command->name + " not found: " + command->iconPath);
        return PRO_TK_GENERAL_ERROR;
    }
    return PRO_TK_NO_ERROR;
}

ProError messageToBuffer(ProAppId app, wchar_t* buffer, const wchar_t* messageFile, const char* key, const void*,
                         const void*, const void*, const void*, const void*, const void*, const void*, const void*,
                         const void*, const void*, const wchar_t* folder)
{
    HostState* state = enterHost(app, "ProMessageToBuffer");
    if (state == nullptr || buffer == nullptr || messageFile == nullptr || key == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The buffer is emptied first, so every later failure leaves an empty string in it.
    buffer[0] = L'\0';
    std::string path = platform::joinPath(narrow(folder), narrow(messageFile));
    std::string error;
    const MessageFile* file = state->messages.file(path, error);
    if (file == nullptr) {
        state->error("message " + std::string(key) + ": " + error);
        return PRO_TK_GENERAL_ERROR;
    }
    const std::wstring* text = file->text(key);
    if (text == nullptr) {
        state->error("message key " + std::string(key) + " is not in " + path);
        return PRO_TK_GENERAL_ERROR;
    }
    // The buffer is a message line: longer texts are cut.
    std::wstring line = text->substr(0, PRO_LINE_SIZE - 1);
    // The copy includes the terminator, so at most PRO_LINE_SIZE wide characters are written in
    // all.
    std::wmemcpy(buffer, line.c_str(), line.size() + 1);
    return PRO_TK_NO_ERROR;
}

}  // namespace

void registerCommandFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProCmdActionAdd, cmdActionAdd);
    SIM_HOST_FUNCTION(table, ProCmdDesignate, cmdDesignate);
    SIM_HOST_FUNCTION(table, ProCmdIconSet, cmdIconSet);
}

void registerMessageFunctions(FunctionTable& table) { SIM_HOST_FUNCTION(table, ProMessageToBuffer, messageToBuffer); }

}  // namespace sim
