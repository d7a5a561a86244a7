// UTF-8, UTF-16 and wide conversions. Written by hand rather than with
// <codecvt> (deprecated) so that both platforms share one well-defined
// treatment of malformed input.
#include "platform/text.h"

#include <cstdint>

namespace platform {
namespace {

// Returned by every decoder and written by every encoder for an ill-formed or unencodable code
// point.
constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one code point at text[i], advancing i; ill-formed sequences
// (stray continuation bytes, overlong forms, surrogates, > U+10FFFF,
// truncation) yield U+FFFD and consume one byte.
char32_t decodeUtf8(const std::string& text, size_t& i)
{
    // The cast makes bytes above 0x7F compare as 0x80..0xFF even where char is signed.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // 110xxxxx starts two bytes, 1110xxxx three and 11110xxx four. The minimum rejects overlong
    // forms: C0 80 decodes to 0, which is below 0x80.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text. Only its lead byte is consumed, so the following
    // bytes are decoded on their own.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 to 0x110000; both become U+FFFD.
    if (c < minimum || c > 0x10FFFF || isSurrogate(c)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

void encodeUtf8(char32_t c, std::string& out)
{
    // Out-of-range values and surrogates become U+FFFD, so the output is always well-formed UTF-8.
    if (c > 0x10FFFF || isSurrogate(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <typename Unit>
char32_t decodeUtf16(const std::basic_string<Unit>& text, size_t& i)
{
    // The cast keeps the unit's 16-bit value, whatever the signedness or width of Unit.
    const char32_t first = static_cast<char16_t>(text[i]);
    ++i;
    if (!isSurrogate(first))
        return first;
    // A high surrogate needs a low one right after it. A lone low surrogate, or a high one at the
    // end or before any other unit, gives U+FFFD and consumes only itself.
    if (first <= 0xDBFF && i < text.size()) {
        const char32_t second = static_cast<char16_t>(text[i]);
        if (second >= 0xDC00 && second <= 0xDFFF) {
            ++i;
            // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        }
    }
    return kReplacement;
}

template <typename Unit>
void encodeUtf16(char32_t c, std::basic_string<Unit>& out)
{
    if (c > 0x10FFFF || isSurrogate(c))
        c = kReplacement;
    if (c < 0x10000) {
        out += static_cast<Unit>(c);
    } else {
        // Subtracting 0x10000 leaves 20 bits: the top ten go into the high surrogate and the
        // bottom ten into the low one.
        c -= 0x10000;
        out += static_cast<Unit>(0xD800 + (c >> 10));
        out += static_cast<Unit>(0xDC00 + (c & 0x3FF));
    }
}

// Two-byte wchar_t, as on Windows, holds UTF-16; otherwise each wchar_t is taken as one code
// point.
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

char32_t decodeWide(const std::wstring& text, size_t& i)
{
    if (kWideIsUtf16)
        return decodeUtf16(text, i);
    // Each unit is one code point, and one above U+10FFFF or in the surrogate range becomes
    // U+FFFD.
    const char32_t c = static_cast<char32_t>(static_cast<uint32_t>(text[i++]));
    return (c > 0x10FFFF || isSurrogate(c)) ? kReplacement : c;
}

void encodeWide(char32_t c, std::wstring& out)
{
    if (kWideIsUtf16)
        encodeUtf16(c, out);
    else
        out += static_cast<wchar_t>(c);
}

// Decodes the whole text and encodes each code point in the other form.
template <typename Out, typename In, typename Decode, typename Encode>
Out convert(const In& text, Decode decode, Encode encode)
{
    Out out;
    // A starting guess only: ASCII fits exactly, while wideToUtf8 may need up to four bytes per
    // unit.
    out.reserve(text.size());
    // Every decode advances i by at least one, so the loop ends.
    for (size_t i = 0; i < text.size();)
        encode(decode(text, i), out);
    return out;
}

}  // namespace

std::wstring utf8ToWide(const std::string& text) { return convert<std::wstring>(text, decodeUtf8, encodeWide); }

std::string wideToUtf8(const std::wstring& text) { return convert<std::string>(text, decodeWide, encodeUtf8); }

std::u16string utf8ToUtf16(const std::string& text)
{
    return convert<std::u16string>(text, decodeUtf8, encodeUtf16<char16_t>);
}

std::string utf16ToUtf8(const std::u16string& text)
{
    return convert<std::string>(text, decodeUtf16<char16_t>, encodeUtf8);
}

std::u16string wideToUtf16(const std::wstring& text)
{
    return convert<std::u16string>(text, decodeWide, encodeUtf16<char16_t>);
}

std::wstring utf16ToWide(const std::u16string& text)
{
    return convert<std::wstring>(text, decodeUtf16<char16_t>, encodeWide);
}

}  // namespace platform
