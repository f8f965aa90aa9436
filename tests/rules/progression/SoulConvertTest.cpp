/*
 * Checks the experience curve of soul stones and the weighted table for converting souls. Growing
 * a stone spends experience level by level at the curve's price, and the table's weights have to
 * add up to the stated total for its chances to be right.
 */
#include "rules/progression/SoulConvert.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(SoulStoneCurve, ExperienceByLevelAndGrowth) {
    struct Case {
        int level, exp;
    };
    // Each figure is the cost of leaving that level. Level 500 is the top, so from there on the
    // answer is -1 and must not be treated as a price.
    for (auto [level, exp] : {Case{1, 9},
                              {2, 13},
                              {3, 16},
                              {4, 19},
                              {5, 21},
                              {10, 31},
                              {50, 72},
                              {100, 104},
                              {200, 150},
                              {300, 185},
                              {400, 215},
                              {499, 242},
                              {500, -1},
                              {900, -1}})
        EXPECT_EQ(SoulStoneCurve::ExpRequired(level), exp) << level;

    int64_t total = 0;
    // The sum stops at 499, because the -1 for level 500 would spoil the total.
    for (int level = 1; level < 500; ++level) total += SoulStoneCurve::ExpRequired(level);
    EXPECT_EQ(total, 79232);

    // 20 experience pays the 9 for level 1 and leaves 11, short of the 13 that level 2 asks.
    auto grown = SoulStoneCurve::Grow({.level = 1, .currentExp = 0}, 20);
    EXPECT_EQ(grown.level, 2) << "9 for level 2, and 13 more is not there yet";
    EXPECT_EQ(grown.currentExp, 11);
    // 200 + 100 = 300 pays the 242 of level 499, and the remaining 58 is not kept.
    grown = SoulStoneCurve::Grow({.level = 499, .currentExp = 200}, 100);
    EXPECT_EQ(grown.level, 500);
    EXPECT_EQ(grown.currentExp, 0) << "what lies past the top is dropped";
    // A level below 1 and negative experience are both raised to the lowest valid state, even when
    // nothing is added.
    grown = SoulStoneCurve::Grow({.level = 0, .currentExp = -5}, 0);
    EXPECT_EQ(grown.level, 1);
    EXPECT_EQ(grown.currentExp, 0);
}

TEST(SoulConvertTable, ChancesAddUpToTheWhole) {
    int weights = 0;
    for (const SoulRollRow& row : SoulConvertTable::ROWS) {
        weights += row.weight;
        EXPECT_GE(row.minAmount, 1) << "every roll gives at least one shard";
        EXPECT_LE(row.minAmount, row.maxAmount);
    }
    // If a row's weight is changed, another row or the total has to change with it.
    EXPECT_EQ(weights, SoulConvertTable::SOUL_ROLL_WEIGHT_TOTAL);
    EXPECT_FLOAT_EQ(SoulConvertTable::Chance(RuneRarity::Legend), 0.01f);
    // A rarity without a row has no chance at all.
    EXPECT_EQ(SoulConvertTable::Chance(static_cast<RuneRarity>(5)), 0.0f);
}

} // namespace
} // namespace ostras
