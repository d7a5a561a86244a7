// The ANSI code page here is Windows-1252, as on a western Windows
// installation, converted as WideCharToMultiByte with WC_COMPOSITECHECK does.
#include "platform/text.h"

#include <cstdint>

namespace platform {
namespace {

// Unicode of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves
// undefined map to the C1 controls of the same value, as Windows maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t byteToUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

// The letters of Windows-1252 that Unicode also writes as a base letter and
// one combining mark, for the composition WC_COMPOSITECHECK makes on Windows.
struct Composition {
    char16_t base;
    char16_t mark;
    char16_t letter;
};

constexpr Composition kCompositions[] = {
    // grave, acute, circumflex, tilde, diaeresis, ring, cedilla on Latin-1
    {u'A', 0x300, 0xC0},
    {u'A', 0x301, 0xC1},
    {u'A', 0x302, 0xC2},
    {u'A', 0x303, 0xC3},
    {u'A', 0x308, 0xC4},
    {u'A', 0x30A, 0xC5},
    {u'C', 0x327, 0xC7},
    {u'E', 0x300, 0xC8},
    {u'E', 0x301, 0xC9},
    {u'E', 0x302, 0xCA},
    {u'E', 0x308, 0xCB},
    {u'I', 0x300, 0xCC},
    {u'I', 0x301, 0xCD},
    {u'I', 0x302, 0xCE},
    {u'I', 0x308, 0xCF},
    {u'N', 0x303, 0xD1},
    {u'O', 0x300, 0xD2},
    {u'O', 0x301, 0xD3},
    {u'O', 0x302, 0xD4},
    {u'O', 0x303, 0xD5},
    {u'O', 0x308, 0xD6},
    {u'U', 0x300, 0xD9},
    {u'U', 0x301, 0xDA},
    {u'U', 0x302, 0xDB},
    {u'U', 0x308, 0xDC},
    {u'Y', 0x301, 0xDD},
    {u'a', 0x300, 0xE0},
    {u'a', 0x301, 0xE1},
    {u'a', 0x302, 0xE2},
    {u'a', 0x303, 0xE3},
    {u'a', 0x308, 0xE4},
    {u'a', 0x30A, 0xE5},
    {u'c', 0x327, 0xE7},
    {u'e', 0x300, 0xE8},
    {u'e', 0x301, 0xE9},
    {u'e', 0x302, 0xEA},
    {u'e', 0x308, 0xEB},
    {u'i', 0x300, 0xEC},
    {u'i', 0x301, 0xED},
    {u'i', 0x302, 0xEE},
    {u'i', 0x308, 0xEF},
    {u'n', 0x303, 0xF1},
    {u'o', 0x300, 0xF2},
    {u'o', 0x301, 0xF3},
    {u'o', 0x302, 0xF4},
    {u'o', 0x303, 0xF5},
    {u'o', 0x308, 0xF6},
    {u'u', 0x300, 0xF9},
    {u'u', 0x301, 0xFA},
    {u'u', 0x302, 0xFB},
    {u'u', 0x308, 0xFC},
    {u'y', 0x301, 0xFD},
    {u'y', 0x308, 0xFF},
    // caron and diaeresis in the 0x80..0x9F block
    {u'S', 0x30C, 0x160},
    {u's', 0x30C, 0x161},
    {u'Z', 0x30C, 0x17D},
    {u'z', 0x30C, 0x17E},
    {u'Y', 0x308, 0x178},
};

// The precomposed letter of base and mark, or 0 when the code page has none.
char16_t compose(char16_t base, char16_t mark)
{
    for (const Composition& c : kCompositions) {
        if (c.base == base && c.mark == mark)
            return c.letter;
    }
    return 0;
}

// The byte for c, or '?' when Windows-1252 has none.
char unicodeToByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k) {
        if (kHighControls[k] == c)
            return static_cast<char>(0x80 + k);
    }
    return '?';
}

}  // namespace

std::string wideToAnsi(const std::wstring& text)
{
    // Go through UTF-16 so that a character outside the BMP gives one "?".
    const std::u16string units = wideToUtf16(text);
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;  // a pair: one character, never in the code page
        } else if (i + 1 < units.size()) {
            if (const char16_t letter = compose(units[i], units[i + 1])) {
                c = letter;
                ++i;
            }
        }
        out += unicodeToByte(c);
    }
    return out;
}

std::wstring ansiToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text)
        out += static_cast<wchar_t>(byteToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace platform
