// The toolkit's local text conversions. 8-bit text is UTF-8; a text that does
// not fit its field is cut at a whole character and always terminated.
#include <string>

#include "platform/text.h"
#include "host/pro_toolkit.h"

extern "C" char* hostWideToNarrow(char* narrow, const wchar_t* wide, int size) {
    if (narrow == nullptr || size <= 0) return narrow;
    std::string text = wide != nullptr ? platform::wideToUtf8(wide) : std::string();
    std::size_t length = text.size();
    if (length > static_cast<std::size_t>(size - 1)) {
        length = static_cast<std::size_t>(size - 1);
        // Back off over continuation bytes so no character is split.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    text.copy(narrow, length);
    narrow[length] = '\0';
    return narrow;
}

extern "C" wchar_t* hostNarrowToWide(wchar_t* wide, const char* narrow, int size) {
    if (wide == nullptr || size <= 0) return wide;
    std::wstring text = narrow != nullptr ? platform::utf8ToWide(narrow) : std::wstring();
    std::size_t length = text.size();
    if (length > static_cast<std::size_t>(size - 1)) {
        length = static_cast<std::size_t>(size - 1);
        // With 16-bit wide text, keep a surrogate pair whole.
        if (sizeof(wchar_t) == 2 && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    }
    text.copy(wide, length);
    wide[length] = L'\0';
    return wide;
}
