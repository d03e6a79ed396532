// The one seeded generator.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

// Draws from one shared generator and checks that reseeding replays the same sequence and that
// ranges keep their bounds. Integer ranges leave out the upper end, so 0 to 3 yields just 0, 1 and
// 2, while an empty range such as 5 to 5 returns its lower end. Float ranges are allowed to reach
// both ends.
TEST(Random, SameSeedRepeatsAndIntegerRangesAreHalfOpen) {
    Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::range(100, 300));
    Random::seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::range(100, 300), a[i]);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
}
