#include "core/message_file.h"

#include "host/pro_toolkit.h"

std::wstring messageText(const char* key)
{
    ProLine buffer = {};
    if (ProMessageToBuffer(buffer, ZV_MESSAGE_FILE, key) != PRO_TK_NO_ERROR) {
        return std::wstring();
    }
    buffer[PRO_LINE_SIZE - 1] = L'\0';  // the host's text may fill the whole field
    return buffer;
}
