// Text conversions between the encodings the system meets: UTF-8 (paths and
// files), wide strings (wchar_t: UTF-16 on Windows, UTF-32 elsewhere), UTF-16
// (registry texts) and the ANSI code page (the 8-bit text handed to the scene
// interface).
//
// Malformed input never fails: each ill-formed sequence becomes U+FFFD in the
// Unicode forms.
#pragma once

#include <string>

namespace platform {

std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

std::u16string wideToUtf16(const std::wstring& text);
std::wstring utf16ToWide(const std::u16string& text);

// The ANSI code page: the system code page on Windows; Windows-1252 here, so
// that the conversions behave as on a western Windows installation. A base
// letter followed by a combining mark becomes the precomposed letter where the
// code page has one (WC_COMPOSITECHECK), "u" and U+0308 giving "\xFC". A
// character the code page cannot hold becomes "?" (no best-fit guessing). A
// character outside the Basic Multilingual Plane gives one "?" here; Windows
// converts each half of its surrogate pair and gives "??".
std::string wideToAnsi(const std::wstring& text);
std::wstring ansiToWide(const std::string& text);

}  // namespace platform
