#include "platform/stop_request.h"

#include "platform/clock.h"
#include "platform/process.h"

#include <gtest/gtest.h>

namespace {

TEST(StopRequestTest, ARequestToThisProcessSetsTheFlag)
{
    const volatile std::sig_atomic_t& stop = platform::watchStopRequests();
    // Checks that platform::watchStopRequests hands back the same flag on every call, that
    // platform::requestStop aimed at this process sets it within about five seconds, and that ids
    // 0 and below are refused.
    EXPECT_EQ(&platform::watchStopRequests(), &stop);  // watched once
    EXPECT_EQ(stop, 0);
    ASSERT_TRUE(platform::requestStop(platform::currentProcessId()));
    for (int i = 0; i < 500 && !stop; ++i)
        platform::sleepMs(10);
    EXPECT_NE(stop, 0);
}

TEST(StopRequestTest, NoSuchProcessCannotBeAsked)
{
    EXPECT_FALSE(platform::requestStop(0));
    EXPECT_FALSE(platform::requestStop(-3));
}

}  // namespace
