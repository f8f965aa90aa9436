/*
 * Fixes the exact sequences that given seeds produce, then the bounds of each kind of draw and the
 * shuffle. Every draw moves the generator on, so a change to the seeding, to the mapping onto a
 * range or to the numbers used per call breaks the expected values.
 */
#include "base/Random.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <gtest/gtest.h>

namespace ostras {

TEST(Random, OneSeedGivesOneSequence) {
    // Values of the published xoshiro256** and SplitMix64, computed apart from this code.
    Random zero(0);
    for (uint64_t expected : {11091344671253066420u, 13793997310169335082u, 1900383378846508768u})
        EXPECT_EQ(zero.NextUInt64(), expected);
    Random answer(42);
    for (uint64_t expected : {1546998764402558742u, 6990951692964543102u, 12544586762248559009u})
        EXPECT_EQ(answer.NextUInt64(), expected);

    Random seven(7);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(seven.Int(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{7, 2, 8, 9, 9}));
    // Seeding again restarts the sequence, so the same raw numbers now fall into a range of six:
    // the draw that gave 7 in 0..9 gives 1 in -3..2.
    seven.Seed(7);
    draws.clear();
    for (int i = 0; i < 5; ++i) draws.push_back(seven.Int(-3, 3));
    EXPECT_EQ(draws, (std::vector<int>{1, -2, 2, 2, 2}));
}

TEST(Random, IntegersExcludeTheTopAndFloatsIncludeIt) {
    // Seeds whose first number has its top 24 bits all set, and all clear.
    EXPECT_EQ(Random(8'280'086).Float(0.0f, 1.0f), 1.0f);
    // Either extreme turns up about once in 16.8 million draws, too rarely for the sampling below,
    // hence the chosen seeds. With reversed bounds the greatest draw still reaches the second one.
    EXPECT_EQ(Random(8'280'086).Float(-2.0f, 5.0f), 5.0f);
    EXPECT_EQ(Random(8'280'086).Float(5.0f, -2.0f), -2.0f);
    EXPECT_EQ(Random(15'115'159).Float(3.0f, 7.0f), 3.0f);

    Random random(1);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60'000; ++i) {
        int face = random.Int(0, 6);
        ASSERT_TRUE(face >= 0 && face < 6) << face;
        ++counts[static_cast<size_t>(face)];
        float value = random.Float(-1.5f, 2.5f);
        ASSERT_TRUE(value >= -1.5f && value <= 2.5f) << value;
        double precise = random.Double(10.0, 20.0);
        ASSERT_TRUE(precise >= 10.0 && precise <= 20.0) << precise;
    }
    // The standard deviation of a count is about 91, so 500 is generous, and the fixed seed makes
    // the outcome repeatable.
    for (int count : counts) EXPECT_NEAR(count, 10'000, 500);

    // An empty or reversed integer range gives its first bound.
    EXPECT_EQ(random.Int(5, 5), 5);
    EXPECT_EQ(random.Int(5, 3), 5);
    EXPECT_EQ(random.Long(INT64_MAX - 1, INT64_MAX), INT64_MAX - 1);
    // The width of this range, 2^64 - 1, does not fit in int64_t.
    int64_t anywhere = random.Long(INT64_MIN, INT64_MAX);
    EXPECT_TRUE(anywhere >= INT64_MIN && anywhere < INT64_MAX);
    for (int i = 0; i < 1'000; ++i) {
        ASSERT_FALSE(random.Chance(0.0));
        ASSERT_TRUE(random.Chance(1.0));
    }
}

TEST(Random, ShufflesIntoAPermutation) {
    std::array<int, 10> items{};
    std::iota(items.begin(), items.end(), 0);
    Random random(3);
    random.Shuffle(std::span(items));
    std::array<int, 10> again{};
    std::iota(again.begin(), again.end(), 0);
    Random(3).Shuffle(std::span(again));
    EXPECT_EQ(items, again);
    // Must come before the sort below, which destroys the shuffled order.
    EXPECT_FALSE(std::is_sorted(items.begin(), items.end()));
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[9], 9);
    // Ten sorted integers from 0 to 9 with no equal neighbours can only be 0 to 9 once each, so
    // nothing was lost or doubled.
    EXPECT_EQ(std::adjacent_find(items.begin(), items.end()), items.end());
}

} // namespace ostras
