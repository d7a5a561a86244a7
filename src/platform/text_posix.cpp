// The ANSI code page here is Windows-1252, as on a western Windows
// installation.
#include "platform/text.h"

#include <cstdint>

namespace platform {
namespace {

// Unicode of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves
// undefined map to the C1 controls of the same value, as Windows maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t byteToUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

// The byte for c, or '?' when Windows-1252 has none.
char unicodeToByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k) {
        if (kHighControls[k] == c)
            return static_cast<char>(0x80 + k);
    }
    return '?';
}

}  // namespace

std::string wideToAnsi(const std::wstring& text) {
    // Go through UTF-16 so that a character outside the BMP gives one "?".
    const std::u16string units = wideToUtf16(text);
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            ++i;  // a pair: one character, never in the code page
        out += unicodeToByte(c);
    }
    return out;
}

std::wstring ansiToWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text)
        out += static_cast<wchar_t>(byteToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace platform
