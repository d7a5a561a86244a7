/*
 * Tests the ordering used for component paths as keys in the path tables, and how those tables use
 * it. ComponentPathOrder compares the id count first, then the ids one by one as signed integers
 * up to that count. It ignores the owner model and every slot past the count. makePath fills
 * unused slots with a chosen filler so tests can show those slots have no effect. VerstampCache,
 * SimprepItemMap and AnimationMap are checked for iteration order, insertion by operator[], count,
 * find and erase.
 */
#include "core/path_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// Turns a number into a model handle so two paths can carry different owners.
ProMdl fakeModel(uintptr_t n) { return reinterpret_cast<ProMdl>(n); }

// A path whose unused id slots hold `filler`, to show they are never read.
ComponentPath makePath(std::initializer_list<int> ids, ProMdl owner = fakeModel(0x1000), int filler = 0)
{
    // The filler goes into every slot first; the given ids then overwrite the leading slots.
    ComponentPath path;
    path.owner = owner;
    for (int& id : path.ids) {
        id = filler;
    }
    path.count = 0;
    for (int id : ids) {
        path.ids[path.count++] = id;
    }
    return path;
}

bool less(const ComponentPath& a, const ComponentPath& b) { return ComponentPathOrder()(a, b); }

// Copies only the first count ids, the part the order compares.
std::vector<int> idsOf(const ComponentPath& path) { return std::vector<int>(path.ids, path.ids + path.count); }

}  // namespace

// The first case shows the rule: {7} sorts before {3, 1} because a count of 1 beats 2 before any
// id is read.
TEST(ComponentPathOrder, Comparisons)
{
    struct Case {
        const char* what;
        ComponentPath a;
        ComponentPath b;
        bool aLess;
        bool bLess;
    };
    const Case cases[] = {
        {"shorter first whatever its ids", makePath({7}), makePath({3, 1}), true, false},
        {"signed ids", makePath({3, -2}), makePath({3, 1}), true, false},
        {"first differing id decides", makePath({1, 9, 9}), makePath({2, 0, 0}), true, false},
        {"owners are not compared", makePath({4, 5}, fakeModel(0x1000)), makePath({4, 5}, fakeModel(0x2000)), false,
         false},
        {"slots beyond count are not compared", makePath({4, 5}, fakeModel(0x1000), 11),
         makePath({4, 5}, fakeModel(0x1000), -11), false, false},
        {"empty path before every other", makePath({}), makePath({-2147483647 - 1}), true, false},
        {"empty paths are one key", makePath({}, fakeModel(1), 3), makePath({}, fakeModel(2), 4), false, false},
        {"extreme ids", makePath({-2147483647 - 1}), makePath({2147483647}), true, false},
    };
    // Both directions are checked. Two false results mean the paths are one key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(less(c.a, c.b), c.aLess);
        EXPECT_EQ(less(c.b, c.a), c.bLess);
    }
}

// Only the last of the 25 ids differs, so the comparison has to reach index 24 to order the paths.
TEST(ComponentPathOrder, FullDepthComparesAllTwentyFiveIds)
{
    ComponentPath a = makePath({});
    a.count = PRO_COMPONENT_PATH_MAX_DEPTH;
    for (int i = 0; i < PRO_COMPONENT_PATH_MAX_DEPTH; ++i) {
        a.ids[i] = i;
    }
    ComponentPath b = a;
    EXPECT_FALSE(less(a, b));
    EXPECT_FALSE(less(b, a));
    b.ids[24] = 100;
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
}

// Equal counts of 1000 exceed the array. Order still comes from index 1, where 2 is less than 3.
TEST(ComponentPathOrder, CountBeyondCapacityReadsNoFurtherThanTheRecord)
{
    ComponentPath a = makePath({1, 2});
    ComponentPath b = makePath({1, 3});
    a.count = b.count = 1000;
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
}

// Expected order is by count, then by signed ids: {}, {-5}, {7}, {2, 9}, {3, -2}, {3, 1}, {1, 2,
// 3}.
TEST(PathTables, IterationFollowsTheOrder)
{
    VerstampCache cache;
    const std::vector<std::vector<int>> inserted = {{3, 1}, {7}, {}, {3, -2}, {-5}, {1, 2, 3}, {2, 9}};
    for (const auto& ids : inserted) {
        ComponentPath path = makePath({});
        for (int id : ids) {
            path.ids[path.count++] = id;
        }
        cache[path] = nullptr;
    }
    std::vector<std::vector<int>> order;
    for (const auto& entry : cache) {
        order.push_back(idsOf(entry.first));
    }
    const std::vector<std::vector<int>> expected = {{}, {-5}, {7}, {2, 9}, {3, -2}, {3, 1}, {1, 2, 3}};
    EXPECT_EQ(order, expected);
}

// The cache, the item map and the animation map treat paths that differ only in owner or unused
// slots as one entry.
TEST(PathTables, LookupOrInsertCountFindAndErase)
{
    VerstampCache cache;
    const ComponentPath path = makePath({4, 2}, fakeModel(0x1000), 7);

    EXPECT_EQ(cache.count(path), 0u);
    EXPECT_TRUE(cache.empty());  // count inserts nothing

    EXPECT_EQ(cache[path].get(), nullptr);  // a new entry holds the null stamp
    EXPECT_EQ(cache.size(), 1u);

    // Another owner and other unused slots name the same key and replace the value.
    const ComponentPath same = makePath({4, 2}, fakeModel(0x2000), -1);
    cache[same] = reinterpret_cast<ProVerstamp>(0x42);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.count(path), 1u);
    EXPECT_EQ(cache[path].get(), reinterpret_cast<ProVerstamp>(0x42));
    cache[path].release();  // a made-up stamp: no host to give it back to

    SimprepItemMap items;
    // A path with no item yet gets a value-initialised action whose type is 0.
    EXPECT_EQ(items[path].actionType, 0);  // all-zero action record
    items[path] = SimprepItemAction{3, {1, 2, 3}};
    items[same] = SimprepItemAction{1, {0, 0, 0}};  // the later item wins
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(items[path].actionType, 1);

    AnimationMap animation;
    EXPECT_EQ(animation.find(path), animation.end());
    // Both pushes land in one vector, because path and same compare equal.
    animation[path].push_back(PlacementMatrix::identity());
    animation[same].push_back(PlacementMatrix::identity());
    auto found = animation.find(path);
    ASSERT_NE(found, animation.end());
    EXPECT_EQ(found->second.size(), 2u);
    animation.erase(found);
    EXPECT_TRUE(animation.empty());
}
