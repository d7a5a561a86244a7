#include "animation/frame_file.h"

#include "core/creo_plugin.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <system_error>

namespace {

constexpr size_t kTokenLength = 255;    // a longer run of characters makes several tokens
constexpr size_t kNumberLength = 4096;  // no number of a frame file is longer
constexpr int kMatrixNumbers = 12;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Reads the stream character by character, the way the C library's
// formatted input does ("%255s", " (%d", "%d)", "%f"), pushing back at most
// the one character that ended an item. Every value is checked: a number out
// of its type's range does not parse, where formatted input would leave it
// undefined.
class FrameScanner {
public:
    explicit FrameScanner(std::FILE* stream) : stream_(stream) {}

    // The next run of up to 255 non-space characters; false at the end.
    bool readToken(std::string& token)
    {
        skipSpace();
        token.clear();
        int c = std::getc(stream_);
        while (c != EOF && !isSpace(c)) {
            if (token.size() == kTokenLength) {
                break;  // the rest starts the next token
            }
            token += static_cast<char>(c);
            c = std::getc(stream_);
        }
        std::ungetc(c, stream_);
        return !token.empty();
    }

    // Reads tokens until one equals the keyword; false at the end.
    bool skipTo(const char* keyword)
    {
        std::string token;
        while (readToken(token)) {
            if (token == keyword) {
                return true;
            }
        }
        return false;
    }

    // A decimal int after optional white space and sign.
    bool readInt(int& value)
    {
        skipSpace();
        int c = std::getc(stream_);
        const bool negative = c == '-';
        if (c == '+' || c == '-') {
            c = std::getc(stream_);
        }
        if (!isDigit(c)) {
            std::ungetc(c, stream_);
            return false;
        }
        long long magnitude = 0;
        bool tooLarge = false;
        for (; isDigit(c); c = std::getc(stream_)) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > 1LL + INT_MAX) {
                tooLarge = true;
                magnitude = 1LL + INT_MAX;
            }
        }
        std::ungetc(c, stream_);
        const long long result = negative ? -magnitude : magnitude;
        if (tooLarge || result > INT_MAX || result < INT_MIN) {
            return false;
        }
        value = static_cast<int>(result);
        return true;
    }

    // The character `wanted` right here (after white space when `afterSpace`).
    bool expect(int wanted, bool afterSpace)
    {
        if (afterSpace) {
            skipSpace();
        }
        const int c = std::getc(stream_);
        if (c != wanted) {
            std::ungetc(c, stream_);
            return false;
        }
        return true;
    }

    // A single-precision number after optional white space: decimal with an
    // optional exponent, or inf, infinity, nan. The longest run that can
    // still begin a number is taken; it must be a whole number. A value
    // beyond the float range does not parse; one too small for it is zero.
    bool readFloat(float& value)
    {
        skipSpace();
        std::string text;
        int c = std::getc(stream_);
        if (c == '+' || c == '-') {
            if (c == '-') {
                text += '-';
            }
            c = std::getc(stream_);
        }
        bool complete = false;
        if (lower(c) == 'i' || lower(c) == 'n') {
            complete = readWord(c, text);
        } else {
            bool digits = false;
            c = appendDigits(c, text, digits);
            if (c == '.') {
                text += '.';
                c = appendDigits(std::getc(stream_), text, digits);
            }
            complete = digits;
            if (digits && (c == 'e' || c == 'E')) {
                text += 'e';
                c = std::getc(stream_);
                if (c == '+' || c == '-') {
                    text += static_cast<char>(c);
                    c = std::getc(stream_);
                }
                bool exponentDigits = false;
                c = appendDigits(c, text, exponentDigits);
                complete = exponentDigits;
            }
            std::ungetc(c, stream_);
        }
        return complete && text.size() <= kNumberLength && convert(text, value);
    }

private:
    void skipSpace()
    {
        int c = std::getc(stream_);
        while (isSpace(c)) {
            c = std::getc(stream_);
        }
        std::ungetc(c, stream_);
    }

    // Appends a run of digits (at most kNumberLength kept; a longer number
    // fails later); returns the character after it.
    int appendDigits(int c, std::string& text, bool& any)
    {
        for (; isDigit(c); c = std::getc(stream_)) {
            any = true;
            if (text.size() <= kNumberLength) {
                text += static_cast<char>(c);
            }
        }
        return c;
    }

    // "inf", "infinity" or "nan" in any case, starting with c; "inf" goes
    // on to "infinity" only when the next character begins "inity".
    bool readWord(int c, std::string& text)
    {
        const bool infinity = lower(c) == 'i';
        const char* const word = infinity ? "infinity" : "nan";
        for (size_t i = 0; i < 3; ++i) {
            if (lower(c) != word[i]) {
                std::ungetc(c, stream_);
                return false;
            }
            text += word[i];
            c = std::getc(stream_);
        }
        if (infinity && lower(c) == 'i') {
            for (size_t i = 3; word[i] != '\0'; ++i) {
                if (lower(c) != word[i]) {
                    std::ungetc(c, stream_);
                    return false;
                }
                text += word[i];
                c = std::getc(stream_);
            }
        }
        std::ungetc(c, stream_);
        return true;
    }

    static bool convert(const std::string& text, float& value)
    {
        const char* const end = text.data() + text.size();
        float single = 0.0f;
        const std::from_chars_result parsed = std::from_chars(text.data(), end, single);
        if (parsed.ec == std::errc() && parsed.ptr == end) {
            value = single;
            return true;
        }
        if (parsed.ec != std::errc::result_out_of_range) {
            return false;
        }
        // Out of range: too small is zero, too large does not parse.
        double wide = 0.0;
        const std::from_chars_result widened = std::from_chars(text.data(), end, wide);
        const bool tooSmall = widened.ec == std::errc() ? std::fabs(wide) < 1.0 : text.find("e-") != std::string::npos;
        if (!tooSmall) {
            return false;
        }
        value = text[0] == '-' ? -0.0f : 0.0f;
        return true;
    }

    std::FILE* stream_;
};

// One part record after its "Part:" token; false (nothing appended) when any
// of it does not parse.
bool readPartRecord(FrameScanner& in, AnimationMap& table)
{
    ComponentPath key = {};
    if (!in.readInt(key.count) || key.count < 1 || key.count > PRO_COMPONENT_PATH_MAX_DEPTH) {
        return false;
    }
    if (!in.expect('(', true)) {
        return false;
    }
    for (int i = 0; i < key.count; ++i) {
        if (!in.readInt(key.ids[i])) {
            return false;
        }
    }
    if (!in.expect(')', false)) {
        return false;
    }
    PlacementMatrix matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            float number = 0.0f;
            if (!in.readFloat(number)) {
                return false;
            }
            matrix.m[row][column] = static_cast<double>(number);
        }
        matrix.m[row][3] = row == 3 ? 1.0 : 0.0;
    }
    table[key].push_back(matrix);
    return true;
}

bool sameMatrix(const PlacementMatrix& a, const PlacementMatrix& b)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!(a.m[i][j] == b.m[i][j])) {
                return false;  // also NaN
            }
        }
    }
    return true;
}

// True when the component never moves: one matrix, or all equal to the first.
bool neverMoves(const std::vector<PlacementMatrix>& frames)
{
    for (size_t i = 1; i < frames.size(); ++i) {
        if (!sameMatrix(frames[i], frames[0])) {
            return false;
        }
    }
    return true;
}

}  // namespace

void readFrameFile(std::FILE* stream, AnimationMap& table, int32_t& frameCount)
{
    table.clear();
    if (stream == nullptr) {
        return;
    }
    std::rewind(stream);
    FrameScanner in(stream);
    int number = 0;
    if (in.skipTo("parts:")) {
        in.readInt(number);  // the number of parts is not used
        if (in.skipTo("frames:")) {
            int announced = 0;
            const bool counted = in.readInt(announced);
            int32_t held = 0;  // the "MaFrame" sections the file holds
            if (in.skipTo("MaFrame")) {
                held = 1;
                in.readInt(number);  // the first frame's number is not used
                std::string token;
                while (in.readToken(token)) {
                    if (token == "Part:") {
                        readPartRecord(in, table);
                    } else if (token == "MaFrame") {
                        ++held;
                    }
                }
            }
            // The announced count is outside input: never more frames than
            // the file holds, so a count far beyond them costs nothing, and
            // never fewer than none.
            if (counted) {
                frameCount = std::min<int32_t>(std::max(announced, 0), held);
            }
        }
    }
    for (auto entry = table.begin(); entry != table.end();) {
        if (neverMoves(entry->second)) {
            entry = table.erase(entry);
        } else {
            ++entry;
        }
    }
}

void readFrameFile(CreoPlugin& plugin, std::FILE* stream)
{
    readFrameFile(stream, plugin.animationMap, plugin.frameCount);
}
