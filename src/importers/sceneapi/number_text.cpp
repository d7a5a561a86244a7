#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// std::to_chars with a precision writes what printf writes in the "C"
// locale for finite values; infinities and NaN (padded by the width, signed
// as printf signs them) go through snprintf.

std::size_t fixed16Text(char* out, double value)
{
    if (std::isfinite(value)) {
        // At least "0." and 16 decimals: never narrower than the width of 16.
        return std::size_t(std::to_chars(out, out + kNumberTextSize, value, std::chars_format::fixed, 16).ptr - out);
    }
    return std::size_t(std::snprintf(out, kNumberTextSize, "%16.16f", value));
}

std::size_t generalText(char* out, double value)
{
    if (std::isfinite(value)) {
        return std::size_t(std::to_chars(out, out + kNumberTextSize, value, std::chars_format::general, 6).ptr - out);
    }
    return std::size_t(std::snprintf(out, kNumberTextSize, "%g", value));
}
