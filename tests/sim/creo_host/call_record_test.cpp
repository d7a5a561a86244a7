// The simulated host's call record: counts per function always, the order
// only while switched on.
#include "call_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CallRecord, CountsEveryCallAndKeepsTheOrderOnlyWhileSwitchedOn)
{
    sim::CallRecord record;
    record.add("ProMdlNameGet");
    record.add("ProMdlTypeGet");
    record.add("ProMdlNameGet");
    EXPECT_EQ(record.count("ProMdlNameGet"), 2);
    EXPECT_EQ(record.count("ProMdlTypeGet"), 1);
    // Counts match whole names only; "ProMdl" is just a prefix of recorded names.
    EXPECT_EQ(record.count("ProMdl"), 0);
    // Order keeping starts switched off.
    EXPECT_TRUE(record.order().empty());

    record.keepOrder(true);
    record.add("ProSurfaceIdGet");
    record.add("ProMdlNameGet");
    EXPECT_EQ(record.order(), (std::vector<std::string>{"ProSurfaceIdGet", "ProMdlNameGet"}));
    EXPECT_EQ(record.count("ProMdlNameGet"), 3);

    record.keepOrder(false);
    record.add("ProMdlTypeGet");
    // Switched off again, the call is counted but not appended, so the order keeps its two
    // entries.
    EXPECT_EQ(record.order().size(), 2u);
    EXPECT_EQ(record.count("ProMdlTypeGet"), 2);
    // Six adds in all, whether or not the order was kept.
    EXPECT_EQ(record.total(), 6);

    record.clear();
    EXPECT_EQ(record.total(), 0);
    EXPECT_EQ(record.count("ProMdlNameGet"), 0);
    EXPECT_TRUE(record.order().empty());
}

TEST(CallRecord, CountsByPrefixOverEveryMatchingFunctionOnly)
{
    sim::CallRecord record;
    for (const char* function :
         {"ProViewStore", "ProViewRetrieve", "ProViewStore", "ProVie", "ProUIDialogCreate", "ProViewz", "Pro"}) {
        record.add(function);
    }
    // "ProViewStore" twice, "ProViewRetrieve" and "ProViewz" make 4; "ProVie" is shorter than the
    // prefix and does not match.
    EXPECT_EQ(record.countStartingWith("ProView"), 4);
    EXPECT_EQ(record.countStartingWith("ProViewStore"), 2);
    EXPECT_EQ(record.countStartingWith("ProUI"), 1);
    // Every recorded name starts with "Pro", including "Pro" itself, so all 7 count.
    EXPECT_EQ(record.countStartingWith("Pro"), 7);
    EXPECT_EQ(record.countStartingWith("ProX"), 0);
}
