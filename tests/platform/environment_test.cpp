#include "platform/environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EnvironmentTest, SetReadAndRemoveAnyText)
{
    const std::string name = "ZV_ENVIRONMENT_TEST";
    platform::unsetEnvironmentValue(name);
    std::string value = "untouched";
    EXPECT_FALSE(platform::environmentValue(name, value));
    EXPECT_EQ(value, "untouched");
    // Beyond ASCII and beyond the ANSI code page: the value comes back whole.
    for (const std::string& text : {std::string("plain"), std::string("Gr\xC3\xBC\xC3\x9F"
                                                                      "e \xE4\xB8\xAD \xF0\x9F\x98\x80")}) {
        ASSERT_TRUE(platform::setEnvironmentValue(name, text));
        ASSERT_TRUE(platform::environmentValue(name, value));
        EXPECT_EQ(value, text);
    }
    // Set but empty is not missing.
    ASSERT_TRUE(platform::setEnvironmentValue(name, ""));
    EXPECT_TRUE(platform::environmentValue(name, value));
    EXPECT_EQ(value, "");
    platform::unsetEnvironmentValue(name);
    EXPECT_FALSE(platform::environmentValue(name, value));
    platform::unsetEnvironmentValue(name);  // removing a missing one is no error
}

}  // namespace
