// The toolkit's local text conversions. 8-bit text is UTF-8; a text that does
// not fit its field is cut at a whole character and always terminated.
#include <string>

#include "platform/text.h"
#include "host/pro_toolkit.h"

namespace {

// Copies `text` into a field of `size` characters (size > 0) and terminates
// it. A text that does not fit is cut to size - 1 characters, then moved back
// by `wholeCut(text, length)` so no character is split.
template <typename Char, typename WholeCut>
Char* copyIntoField(Char* field, const std::basic_string<Char>& text, int size, WholeCut wholeCut)
{
    std::size_t length = text.size();
    if (length > static_cast<std::size_t>(size - 1))
        length = wholeCut(text, static_cast<std::size_t>(size - 1));
    text.copy(field, length);
    field[length] = Char();
    return field;
}

}  // namespace

extern "C" char* hostWideToNarrow(char* narrow, const wchar_t* wide, int size)
{
    if (narrow == nullptr || size <= 0)
        return narrow;
    const std::string text = wide != nullptr ? platform::wideToUtf8(wide) : std::string();
    return copyIntoField(narrow, text, size, [](const std::string& all, std::size_t length) {
        // Back off over continuation bytes.
        while (length > 0 && (static_cast<unsigned char>(all[length]) & 0xC0) == 0x80)
            --length;
        return length;
    });
}

extern "C" wchar_t* hostNarrowToWide(wchar_t* wide, const char* narrow, int size)
{
    if (wide == nullptr || size <= 0)
        return wide;
    const std::wstring text = narrow != nullptr ? platform::utf8ToWide(narrow) : std::wstring();
    return copyIntoField(wide, text, size, [](const std::wstring& all, std::size_t length) {
        // With 16-bit wide text, keep a surrogate pair whole.
        const bool splitsPair =
            sizeof(wchar_t) == 2 && length > 0 && all[length - 1] >= 0xD800 && all[length - 1] <= 0xDBFF;
        return splitsPair ? length - 1 : length;
    });
}
