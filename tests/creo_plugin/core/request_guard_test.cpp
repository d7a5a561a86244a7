// The guard of the callbacks that run while a request writes: the first
// error fails the request, and from then on no callback body runs.
#include "core/request_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(RequestGuard, TheFirstErrorFailsTheRequestAndStopsEveryLaterCallback)
{
    const auto raising = [](int kind) {
        return [kind] {
            switch (kind) {
            case 0:
                throw std::bad_alloc();
            case 1:
                throw std::runtime_error("a write failed");
            default:
                throw 42;
            }
        };
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        CreoPlugin& plugin = currentPlugin();
        plugin.requestFailed = false;
        int ran = 0;
        EXPECT_EQ(guardRequestCallback("first", [&] { ++ran; }), PRO_TK_NO_ERROR);
        EXPECT_EQ(guardRequestFilter("filter", [&] { return PRO_TK_CONTINUE; }), PRO_TK_CONTINUE);
        testing::internal::CaptureStderr();
        EXPECT_EQ(guardRequestCallback("The component visit", raising(kind)), PRO_TK_GENERAL_ERROR);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("The component visit stopped the request"),
                  std::string::npos);
        EXPECT_TRUE(plugin.requestFailed);
        EXPECT_THROW(stopIfRequestFailed(plugin), RequestFailed);
        // Every later callback answers the stop without running; a filter
        // hands its item to the action that stops the visit.
        EXPECT_EQ(guardRequestCallback("later", [&] { ++ran; }), PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(guardRequestFilter("filter",
                                     [&] {
                                         ++ran;
                                         return PRO_TK_CONTINUE;
                                     }),
                  PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(ran, 1);
        // RequestFailed unwinding through an enclosing callback is not told again.
        testing::internal::CaptureStderr();
        plugin.requestFailed = false;
        EXPECT_EQ(guardRequestCallback("outer", [] { throw RequestFailed(); }), PRO_TK_GENERAL_ERROR);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(plugin.requestFailed);
        plugin.requestFailed = false;
    }
}
