// The host's file-open and file-save dialogs, answered by the user script.
#include "host_state.h"

namespace sim {

namespace {

// Open and save share this path: it records the request, takes the next scripted answer of this
// kind, and writes the chosen path into result.
ProError fileDialog(const char* function, const std::string& kind, ProAppId app, const wchar_t* title,
                    const wchar_t* filter, const wchar_t* startFolder, const wchar_t* defaultName, wchar_t* result)
{
    HostState* state = enterHost(app, function);
    if (state == nullptr || result == nullptr)
        return PRO_TK_GENERAL_ERROR;
    FileDialogRequest request;
    request.kind = kind;
    request.title = narrow(title);
    request.filter = narrow(filter);
    request.startFolder = narrow(startFolder);
    request.defaultName = narrow(defaultName);
    FileAnswer answer;
    // When the script has no answer of this kind left, the dialog behaves as if the user
    // cancelled.
    if (!state->script.takeFileAnswer(kind, answer))
        answer = FileAnswer{"cancel", ""};
    request.answer = answer.kind;
    request.path = answer.path;
    // The request is stored with its answer before the outcome is decided, so cancelled and failed
    // dialogs are kept too.
    state->fileDialogs.push_back(request);
    std::string line = "file dialog " + kind + " \"" + request.title + "\" (" + request.filter + ") in \"" +
                       request.startFolder + "\" name \"" + request.defaultName + "\": ";

    if (answer.kind == "cancel") {
        state->note(line + "cancelled");
        return PRO_TK_USER_ABORT;
    }
    // copyToField reports whether the widened path fits in PRO_PATH_SIZE characters. A path that
    // does not fit makes the call fail.
    if (answer.kind == "path" && copyToField(result, PRO_PATH_SIZE, widen(answer.path))) {
        state->note(line + answer.path);
        return PRO_TK_NO_ERROR;
    }
    // Any answer kind other than cancel or path also ends here, and is noted simply as failed.
    state->note(line + (answer.kind == "path" ? "failed, the path does not fit" : "failed"));
    return PRO_TK_GENERAL_ERROR;
}

// The ProPath and ProName arguments are not used.
ProError fileOpen(ProAppId app, const wchar_t* title, const wchar_t* filter, ProPath*, ProName*,
                  const wchar_t* startFolder, const wchar_t* defaultName, wchar_t* result)
{
    return fileDialog("ProFileOpen", "open", app, title, filter, startFolder, defaultName, result);
}

ProError fileSave(ProAppId app, const wchar_t* title, const wchar_t* filter, ProPath*, ProName*,
                  const wchar_t* startFolder, const wchar_t* defaultName, wchar_t* result)
{
    return fileDialog("ProFileSave", "save", app, title, filter, startFolder, defaultName, result);
}

}  // namespace

void registerFileDialogFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProFileOpen, fileOpen);
    SIM_HOST_FUNCTION(table, ProFileSave, fileSave);
}

}  // namespace sim
