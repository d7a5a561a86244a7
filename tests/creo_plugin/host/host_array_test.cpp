// HostArray and the reading of a host array's size, against the simulated
// host, which counts every array it hands out and catches a second release.
#include "host/host_array.h"
#include "in_process_host.h"
#include "plugin_test_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class HostArrayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.start(), 0); }

    // A new host array of `count` doubles, or null.
    double* newArray(int count)
    {
        ProArray array = nullptr;
        EXPECT_EQ(ProArrayAlloc(count, static_cast<int>(sizeof(double)), 1, &array), PRO_TK_NO_ERROR);
        return static_cast<double*>(array);
    }

    std::size_t live() const { return host.state.allocations.live(); }

    void expectNoMisuse() const
    {
        EXPECT_TRUE(host.state.errors.empty()) << (host.state.errors.empty() ? "" : host.state.errors[0]);
    }

    PluginTestFolder folder;
    InProcessHost host;
};

}  // namespace

TEST_F(HostArrayTest, GivesEachArrayBackOnceWhateverWayItGoes)
{
    {
        HostArray<double> first(newArray(3));
        HostArray<double> second(std::move(first));  // moved: still one array
        HostArray<double> third(newArray(2));
        EXPECT_EQ(live(), 2u);
        third = std::move(second);  // the two-element array goes back now
        EXPECT_EQ(live(), 1u);
        EXPECT_EQ(third.size(), 3);
        EXPECT_EQ(first.size(), 0);

        *third.out() = newArray(4);  // out() gives back what was held first
        EXPECT_EQ(live(), 1u);
        EXPECT_EQ(third.size(), 4);
        third[3] = 2.5;
        EXPECT_EQ(third.data()[3], 2.5);

        third.reset();
        EXPECT_EQ(live(), 0u);
        third.reset();
    }
    EXPECT_EQ(live(), 0u);
    expectNoMisuse();
}

TEST_F(HostArrayTest, AnArrayHandedOverIsNotGivenBack)
{
    ProArray kept = nullptr;
    {
        HostArray<double> array(newArray(1));
        kept = array.release();
    }
    EXPECT_EQ(live(), 1u);
    EXPECT_EQ(ProArrayFree(&kept), PRO_TK_NO_ERROR);
    expectNoMisuse();
}

TEST_F(HostArrayTest, SizeIsZeroWhenTheHostCannotTell)
{
    const HostArray<double> none;
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(hostArraySize(nullptr), 0);

    const HostArray<double> empty(newArray(0));
    EXPECT_EQ(empty.size(), 0);

    double notAnArray[4] = {};
    EXPECT_EQ(hostArraySize(notAnArray), 0);
    EXPECT_EQ(host.state.errors.size(), 1u);  // the host was asked about no array of its own
}

TEST_F(HostArrayTest, ACountBesideAnArrayIsCutToItsKnownSize)
{
    const HostArray<double> five(newArray(5));
    double notAnArray[4] = {};
    const struct {
        const char* what;
        int count;
        const void* array;
        int expected;
    } cases[] = {
        {"within the array", 3, five.data(), 3}, {"as long as the array", 5, five.data(), 5},
        {"past the array", 7, five.data(), 5},   {"no array", 7, nullptr, 7},
        {"size unknown", 7, notAnArray, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countWithinHostArray(c.count, c.array), c.expected);
    }
}
