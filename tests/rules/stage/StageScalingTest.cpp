/*
 * Pins the stage difficulty curve to the designers' figures. Tier, chapter and stage combine into
 * one global index, ten stages to a chapter and ten chapters to a tier, and the multipliers grow
 * with that index. Between knots the shape grows by a fixed factor per index, and past the last
 * knot it goes on at the last factor. The tests compare the curve with the sheet, then with its
 * own knots, and then cover clamping, tier names and the derived penetration.
 */
#include "rules/stage/StageScaling.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

/// Within a share `relative` of the expected value, as the designers' sheet rounds it.
void ExpectNear(float actual, double expected, double relative, const char* what, int index) {
    EXPECT_NEAR(actual, expected, expected * relative) << what << " at index " << index;
}

TEST(StageScaling, TheCurveMeetsTheDesignersSheet) {
    struct Case {
        int tier, chapter, stage;
        double shape, atk, def, armor, reward, bossDrop;
    };
    // The rows sit at indices 0, 9, 99, 199, 499 and 1199; the last is 11 × 100 + 9 × 10 + 9. The
    // sheet's figures are rounded, which is why they are compared within a thousandth.
    for (const Case& row : {
             Case{0, 0, 0, 1, 1, 1, 1000, 1, 0.8},
             {0, 0, 9, 1.67, 1.714, 1.669, 1462, 3.162, 1.507},
             {0, 9, 9, 13.3, 15.16, 13.24, 6790, 10, 2.839},
             {1, 9, 9, 46.70, 56.70, 46.38, 17204, 14.14, 3.435},
             {4, 9, 9, 1100, 1567, 1086, 178336, 22.36, 4.419},
             {11, 9, 9, 8.617e6, 1.930e7, 8.373e6, 1.360e8, 34.64, 5.622},
         }) {
        const int n = StageScaling::GlobalIndexClamped(row.tier, row.chapter, row.stage);
        ExpectNear(StageScaling::GetShape(n), row.shape, 1e-3, "shape", n);
        // Health follows the shape itself, so both getters are held to the same column.
        ExpectNear(StageScaling::GetHpMultiplier(n), row.shape, 1e-3, "hp", n);
        ExpectNear(StageScaling::GetAtkMultiplier(n), row.atk, 1e-3, "atk", n);
        ExpectNear(StageScaling::GetDefMultiplier(n), row.def, 1e-3, "def", n);
        ExpectNear(StageScaling::GetArmorConstantAt(n), row.armor, 1e-3, "armour", n);
        ExpectNear(StageScaling::GetArmorConstant(row.tier, row.chapter, row.stage), row.armor, 1e-3, "armour", n);
        ExpectNear(StageScaling::GetRewardMultiplier(row.tier, row.chapter, row.stage), row.reward, 1e-3, "reward", n);
        ExpectNear(StageScaling::GetBossDropMultiplier(row.tier, row.chapter, row.stage), row.bossDrop, 1e-3, "drop",
                   n);

        const StageMultipliers all = StageScaling::GetMultipliers(row.tier, row.chapter, row.stage);
        // The bundle has to hold the very values of the single getters, so these comparisons are
        // exact. Penetration has no column in the sheet and is checked here alone.
        EXPECT_EQ(all.hp, StageScaling::GetHpMultiplier(n));
        EXPECT_EQ(all.atk, StageScaling::GetAtkMultiplier(n));
        EXPECT_EQ(all.def, StageScaling::GetDefMultiplier(n));
        EXPECT_EQ(all.pen, StageScaling::GetPenMultiplier(n));
        EXPECT_EQ(all.reward, StageScaling::GetRewardMultiplier(row.tier, row.chapter, row.stage));
    }
    // The first stage is exact: the armour constant there is the damage formulas' default.
    EXPECT_EQ(StageScaling::GetShape(0), 1.0f);
    EXPECT_EQ(StageScaling::GetArmorConstantAt(0), 1000.0f);
    EXPECT_EQ(StageScaling::GetBossDropMultiplier(0, 0, 0), 0.8f);
}

TEST(StageScaling, PassesThroughEveryKnotAndGrowsBetweenThem) {
    for (size_t k = 0; k < StageScaling::KNOT_COUNT; ++k)
        ExpectNear(StageScaling::GetShape(StageScaling::SHAPE_N[k]), StageScaling::SHAPE_MULT[k], 1e-4, "knot",
                   StageScaling::SHAPE_N[k]);
    // These are growth factors per index, one for each stretch between two knots. The first knot
    // after 0 is at index 9, and 1.0586 to the ninth power is about 1.67, the shape the sheet
    // gives there.
    const double rates[] = {1.0586, 1.0233, 1.0126, 1.0117, 1.0110, 1.0090, 1.0140, 1.0137, 1.0119, 1.0114};
    for (size_t i = 0; i < std::size(rates); ++i)
        EXPECT_NEAR(StageScaling::SegmentRates()[i], rates[i], 5e-5) << "segment " << i;
    // The loop runs past 1199, the last index of the ladder, so the extrapolated part has to grow
    // strictly too.
    for (int n = 1; n <= 1300; ++n) EXPECT_GT(StageScaling::GetShape(n), StageScaling::GetShape(n - 1)) << n;
    // Just past a knot the next segment starts from the knot's own value.
    EXPECT_EQ(StageScaling::GetShape(10), StageScaling::SHAPE_MULT[1] * StageScaling::SegmentRates()[1]);
}

TEST(StageScaling, IndicesOutsideTheLadderClampOrExtrapolate) {
    // Each part clamps on its own: a tier past the ladder scales as its top tier, at the same chapter and stage.
    EXPECT_EQ(StageScaling::GlobalIndexClamped(12, 3, 4), 1134);
    // Tier -1 becomes 0, chapter 12 becomes 9 and stage -5 becomes 0, which gives 90.
    EXPECT_EQ(StageScaling::GlobalIndexClamped(-1, 12, -5), 90);
    // The plain conversion does not clamp: 12 × 100 + 3 × 10 + 4 = 1234, where the clamped one
    // above gives 1134.
    EXPECT_EQ(StageScaling::ToGlobalIndex(12, 3, 4), 1234);
    EXPECT_EQ(StageScaling::GetMultipliers(12, 3, 4), StageScaling::GetMultipliers(11, 3, 4));
    // The three parts clamp to 11, 9 and 9, which is index 1199.
    EXPECT_EQ(StageScaling::GetArmorConstant(30, 30, 30), StageScaling::GetArmorConstantAt(1199));

    // The per-index getters take any index; the armour constant clamps first.
    EXPECT_EQ(StageScaling::GetShape(-40), 1.0f);
    EXPECT_EQ(StageScaling::GetAtkMultiplier(-40), 1.0f);
    EXPECT_GT(StageScaling::GetShape(1250), StageScaling::GetShape(1199));
    // The last knot is at 1199, so index 1200 is one step further at the last segment's rate.
    EXPECT_EQ(StageScaling::GetShape(1200), StageScaling::SHAPE_MULT[10] * StageScaling::SegmentRates()[9]);
    EXPECT_EQ(StageScaling::GetArmorConstantAt(5000), StageScaling::GetArmorConstantAt(1199));
    EXPECT_EQ(StageScaling::GetArmorConstantAt(-7), 1000.0f);
}

TEST(StageScaling, NamesTiersUpToTheTwentiethAndTheRecordsDerivePenetration) {
    struct Case {
        int tier;
        const char* name;
    };
    // Tier 0 and anything below it have no name. Tier 10 is Godfall I, so tier 12 is III and 19 is
    // X, which higher tiers keep. Names thus go on beyond tier 11, where the scaling stops.
    for (auto [tier, name] : {Case{-1, ""},
                              {0, ""},
                              {1, "Hard"},
                              {9, "Mythic"},
                              {10, "Godfall I"},
                              {12, "Godfall III"},
                              {19, "Godfall X"},
                              {25, "Godfall X"}})
        EXPECT_EQ(StageScaling::GetTierName(tier), name) << tier;

    // With four arguments, penetration is filled in as 0.43 times the third one, so 10 gives 4.3.
    // The comparison is exact, so the constructor has to form the same float product.
    EXPECT_EQ(StageMultipliers(2, 3, 10, 5), StageMultipliers(2, 3, 10, 10 * 0.43f, 5));
    EXPECT_EQ(StageMultipliers(), StageMultipliers(0, 0, 0, 0, 0));
    // Four ones still derive their penetration, so the neutral stage has 0.43 there and not 1.
    EXPECT_EQ(NEUTRAL_STAGE, StageMultipliers(1, 1, 1, 1));
}

} // namespace
} // namespace ostras
