#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(ClockTest, SleepAdvancesTheTickCountByAtLeastItsLength)
{
    const uint32_t before = platform::tickCountMs();
    platform::sleepMs(30);
    const uint32_t elapsed = platform::tickCountMs() - before;
#ifdef _WIN32
    // GetTickCount moves in steps of the system timer (up to 16 ms), so the
    // two readings may each lag by up to one step.
    EXPECT_GE(elapsed, 30u - 16u);
#else
    EXPECT_GE(elapsed, 30u);
#endif
    EXPECT_LT(elapsed, 60u * 1000u);  // only a sanity bound
}

TEST(ClockTest, LocalTimeIsHoursMinutesSeconds)
{
    std::string text = "unchanged";
    ASSERT_TRUE(platform::formatLocalTime(text));
    ASSERT_EQ(text.size(), 8u) << text;
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
    EXPECT_LE(std::stoi(text.substr(0, 2)), 23);
    EXPECT_LE(std::stoi(text.substr(3, 2)), 59);
    EXPECT_LE(std::stoi(text.substr(6, 2)), 60);
}

}  // namespace
