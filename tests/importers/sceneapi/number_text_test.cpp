// The writer's numbers are byte for byte what printf writes in the "C"
// locale: edge values, and a sweep of random bit patterns.
#include "number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The length snprintf reports becomes the string's size, so the result holds exactly the printed
// characters without the terminator, in the same kNumberTextSize buffer the writer's functions are
// given.
std::string printed(const char* format, double value)
{
    char text[kNumberTextSize];
    const int length = std::snprintf(text, sizeof text, format, value);
    return std::string(text, size_t(length));
}

// Each writer function fills text and returns its length, which bounds the compared string; the
// fixed form must match "%16.16f" and the general form "%g", and the value is printed when either
// differs.
void expectLikePrintf(double value)
{
    char text[kNumberTextSize];
    EXPECT_EQ(std::string(text, fixed16Text(text, value)), printed("%16.16f", value)) << value;
    EXPECT_EQ(std::string(text, generalText(text, value)), printed("%g", value)) << value;
}

TEST(NumberText, EdgeValuesMatchPrintf)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values cover signed zeros, halfway cases such as 2.5 and 123456.5, the points where "%g"
    // switches between plain and exponent form (9.999995e-5 and 999999.5 both round up across that
    // boundary), subnormals, the largest doubles and floats, infinities and NaNs of both signs.
    for (double value : {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.1,
                         0.5,
                         1.5,
                         2.5,
                         1e-5,
                         1e-4,
                         9.999995e-5,
                         123456.5,
                         999999.5,
                         1e6,
                         1e15,
                         1e16,
                         1e17,
                         0.123456789012345678,
                         5e-17,
                         1.5e-16,
                         DBL_MIN,
                         DBL_TRUE_MIN,
                         DBL_MAX,
                         -DBL_MAX,
                         3.4028234663852886e38,
                         double(FLT_MIN),
                         double(1.1f),
                         double(0.3f),
                         inf,
                         -inf,
                         nan,
                         -nan}) {
        expectLikePrintf(value);
    }
}

TEST(NumberText, RandomDoublesAndFloatsMatchPrintf)
{
    // A fixed seed makes the sweep repeatable: every run checks the same 20000 patterns, three
    // values each.
    std::mt19937_64 random(17);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double value;
        // Raw bits cover every class of double, including NaNs with payloads, infinities and
        // subnormals.
        std::memcpy(&value, &bits, sizeof value);
        expectLikePrintf(value);
        float single;
        // The low 32 bits make a float, which widens to double exactly, so float-sized values get
        // the same checks.
        const uint32_t low = uint32_t(bits);
        std::memcpy(&single, &low, sizeof single);
        expectLikePrintf(double(single));
        // Values of an everyday size, where rounding of the last digit shows.
        expectLikePrintf(std::ldexp(double(bits >> 11), -40) - 4096.0);
    }
}

}  // namespace
