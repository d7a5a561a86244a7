// Waiting in a test for what another process or thread brings about.
#pragma once

#include "platform/clock.h"

// Polls every 10 ms, for up to ten seconds, until the condition holds; the
// condition's last answer.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        platform::sleepMs(10);
    }
    return condition();
}
