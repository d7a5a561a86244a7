/*
 * Checks that guardHostEntry runs each body up to its throw and lets nothing out, whether the body
 * returns, throws a standard exception, fails an allocation or throws a plain int.
 */
#include "host/host_entry_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(HostEntryGuard, NothingEscapesAndTheBodyRunsToItsThrow)
{
    int reached = 0;
    guardHostEntry("plain", [&] { ++reached; });
    guardHostEntry("standard", [&] {
        ++reached;
        throw std::runtime_error("could not open file: \"x.zvs\"");
    });
    guardHostEntry("allocation", [&] {
        ++reached;
        throw std::bad_alloc();
    });
    guardHostEntry("anything", [&] {
        ++reached;
        throw 42;
    });
    EXPECT_EQ(reached, 4);
}
