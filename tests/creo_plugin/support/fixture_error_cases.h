// Fixtures the simulated host must refuse, each with a piece of the error
// text it must give (which names the line).
#pragma once

#include "session.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

struct FixtureErrorCase {
    std::string xml;
    std::string message;
};

inline void expectFixtureErrors(const std::vector<FixtureErrorCase>& cases)
{
    for (const FixtureErrorCase& c : cases) {
        SCOPED_TRACE(c.xml);
        sim::Session session;
        try {
            session.parseFixture(c.xml);
            ADD_FAILURE() << "read without an error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
