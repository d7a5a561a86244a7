#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, RoundTripsEveryFormAcrossThePlanes)
{
    // ASCII, Latin-1, BMP (euro, CJK) and a supplementary character.
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::u16string utf16 = u"a\u00E9\u20AC\u4E2D\U0001F600";
    EXPECT_EQ(platform::utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(platform::utf16ToUtf8(utf16), utf8);
    const std::wstring wide = platform::utf8ToWide(utf8);
    EXPECT_EQ(wide, L"a\u00E9\u20AC\u4E2D\U0001F600");
    EXPECT_EQ(platform::wideToUtf8(wide), utf8);
    EXPECT_EQ(platform::wideToUtf16(wide), utf16);
    EXPECT_EQ(platform::utf16ToWide(utf16), wide);
}

TEST(TextTest, MalformedInputBecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"stray continuation",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"embedded zero kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.expected) << c.name;

    EXPECT_EQ(platform::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(platform::utf16ToUtf8(std::u16string{char16_t(0xDC00), u'x'}), "\xEF\xBF\xBDx");
}

TEST(TextTest, AnsiIsWindows1252WithQuestionMarkForTheRest)
{
    // In the code page: ASCII, the 0x80..0x9F block, Latin-1.
    EXPECT_EQ(platform::wideToAnsi(L"Az\u20AC\u2122\u0160\u00E9\u00FF"), "Az\x80\x99\x8A\xE9\xFF");
    // Outside: Latin Extended-A, Greek, CJK.
    EXPECT_EQ(platform::wideToAnsi(L"\u0100|\u03A9|\u4E2D|"), "?|?|?|");
    EXPECT_EQ(platform::ansiToWide("Az\x80\x99\x8A\xE9\xFF"), L"Az\u20AC\u2122\u0160\u00E9\u00FF");
    // The bytes 1252 leaves undefined map to the C1 controls and back.
    EXPECT_EQ(platform::ansiToWide("\x81\x8D\x8F\x90\x9D"), L"\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(platform::wideToAnsi(L"\u0081\u008D\u008F\u0090\u009D"), "\x81\x8D\x8F\x90\x9D");
    // Every byte survives the round trip.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(platform::wideToAnsi(platform::ansiToWide(all)), all);
}

TEST(TextTest, AnsiComposesBaseLetterAndCombiningMark)
{
    struct Case {
        const wchar_t* wide;
        const char* ansi;
    } const cases[] = {
        {L"u\u0308", "\xFC"},             // u + diaeresis: u-umlaut
        {L"E\u0301te", "\xC9te"},         // E + acute
        {L"n\u0303a\u030A", "\xF1\xE5"},  // n + tilde, a + ring
        {L"c\u0327", "\xE7"},             // c + cedilla
        {L"S\u030Cz\u030C", "\x8A\x9E"},  // carons in the 0x80..0x9F block
        {L"Y\u0308", "\x9F"},             // Y + diaeresis
        {L"\u00FC", "\xFC"},              // already precomposed
        {L"x\u0308", "x?"},               // no such letter: the mark stays apart
        {L"\u0308", "?"},                 // a mark alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wideToAnsi(c.wide), c.ansi) << platform::wideToUtf8(c.wide);
}

TEST(TextTest, AnsiOfACharacterOutsideTheBasicPlane)
{
    // Each form states its own answer: Windows converts the two halves of the
    // surrogate pair one by one, the POSIX form the whole character.
#ifdef _WIN32
    EXPECT_EQ(platform::wideToAnsi(L"a\U0001F600b"), "a??b");
#else
    EXPECT_EQ(platform::wideToAnsi(L"a\U0001F600b"), "a?b");
#endif
}

}  // namespace
