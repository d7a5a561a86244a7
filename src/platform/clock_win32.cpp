#include "platform/clock.h"

#include "platform/text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

void sleepMs(uint32_t ms) { Sleep(ms); }

uint32_t tickCountMs() { return static_cast<uint32_t>(GetTickCount()); }

bool formatLocalTime(std::string& text)
{
    // The user's default locale with a fixed picture: the locale cannot change
    // the digits, only the call can fail.
    wchar_t buffer[200];
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, L"HH':'mm':'ss", buffer, 200) == 0)
        return false;
    text = wideToUtf8(buffer);
    return true;
}

}  // namespace platform
