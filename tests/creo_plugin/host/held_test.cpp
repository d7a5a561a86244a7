// Held, the owner of a host record: its release function runs exactly once
// for each record, whichever way ownership moves or ends.
#include "host/held.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int*> released;

void recordRelease(int* record) { released.push_back(record); }

int raiseOnRelease(int* record)
{
    released.push_back(record);
    throw std::runtime_error("the host refused the release");
}

// A free function that takes the record's address and nulls it, as the
// host's ProArrayFree and ProSimprepdataFree do.
int freeAndNull(int** record)
{
    released.push_back(*record);
    *record = nullptr;
    return 0;
}

typedef Held<int*, recordRelease> HeldInt;

class HeldTest : public ::testing::Test {
protected:
    void SetUp() override { released.clear(); }
    int a = 1;
    int b = 2;
};

}  // namespace

TEST_F(HeldTest, ReleasesOnceWhenItGoesAndNeverForNone)
{
    {
        HeldInt none;
        HeldInt null(nullptr);
        const HeldInt held(&a);
        EXPECT_EQ(held.get(), &a);
        EXPECT_TRUE(static_cast<bool>(held));
        EXPECT_FALSE(static_cast<bool>(none));
    }
    EXPECT_EQ(released, (std::vector<int*>{&a}));
}

TEST_F(HeldTest, MovesHandOverWithoutReleasing)
{
    {
        HeldInt first(&a);
        HeldInt second(std::move(first));
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_EQ(second.get(), &a);
        EXPECT_TRUE(released.empty());

        HeldInt third(&b);
        third = std::move(second);  // b goes back now, a moves on
        EXPECT_EQ(released, (std::vector<int*>{&b}));
        EXPECT_EQ(third.get(), &a);

        HeldInt& self = third;
        third = std::move(self);
        EXPECT_EQ(third.get(), &a);
        EXPECT_EQ(released, (std::vector<int*>{&b}));
    }
    EXPECT_EQ(released, (std::vector<int*>{&b, &a}));
}

TEST_F(HeldTest, ResetOutAndReleaseGiveBackOnlyWhatIsHeld)
{
    HeldInt held(&a);
    held.reset(&a);  // the same record again is no release
    EXPECT_TRUE(released.empty());
    held.reset(&b);
    EXPECT_EQ(released, (std::vector<int*>{&a}));

    int** out = held.out();  // an output parameter starts empty
    EXPECT_EQ(released, (std::vector<int*>{&a, &b}));
    EXPECT_EQ(*out, nullptr);
    *out = &a;
    EXPECT_EQ(held.get(), &a);

    EXPECT_EQ(held.release(), &a);  // handed over: never released by the holder
    held.reset();
    EXPECT_EQ(released, (std::vector<int*>{&a, &b}));
}

TEST_F(HeldTest, AReleaseThatRaisesStaysInside)
{
    {
        Held<int*, raiseOnRelease> held(&a);
        EXPECT_NO_THROW(held.reset(&b));
        EXPECT_EQ(held.get(), &b);
    }
    EXPECT_EQ(released, (std::vector<int*>{&a, &b}));
}

TEST_F(HeldTest, FreesByAddressHandTheRecordOver)
{
    {
        Held<int*, freeByAddress<int*, freeAndNull>> held(&a);
    }
    EXPECT_EQ(released, (std::vector<int*>{&a}));
}
