/*
 * Checks equipment grades, base stats, reforging and affinity rules against known table values and
 * at their edges. A grade is a tier with a level from 1 to 4 and maps to one running index, by
 * which the stat table is read. Reforging goes by a separate level that sets the stat multiplier,
 * the price in stones and the chance of success, with earlier failures raising that chance. Input
 * outside the tables is tested throughout and must give a defined result, not a read out of
 * bounds.
 */
#include "rules/items/EquipmentTables.h"

#include <gtest/gtest.h>

#include "rules/items/EquipGrade.h"

namespace ostras {
namespace {

constexpr EquipGrade Grade(EquipTier tier, int level) {
    return {tier, level};
}

// Each tier takes four indexes in a row, so SS starts at 20 and SS3 is 20 + 3 - 1 = 22. Going both
// ways catches a shift by one that a round trip alone would hide.
TEST(EquipGrade, EveryGradeHasOneIndexAndName) {
    for (int index = 0; index <= EquipGrade::MAX_INDEX; ++index) EXPECT_EQ(EquipGrade::FromIndex(index).Index(), index);
    struct Case {
        int index;
        EquipGrade grade;
        const char* name;
    };
    for (auto [index, grade, name] : {Case{0, Grade(EquipTier::D, 1), "D1"},
                                      {7, Grade(EquipTier::C, 4), "C4"},
                                      {22, Grade(EquipTier::SS, 3), "SS3"},
                                      {23, Grade(EquipTier::SS, 4), "SS4"},
                                      {24, Grade(EquipTier::SSS, 1), "SSS1"},
                                      {27, Grade(EquipTier::SSS, 4), "SSS4"}}) {
        EXPECT_EQ(EquipGrade::FromIndex(index), grade) << name;
        EXPECT_EQ(grade.Index(), index) << name;
        EXPECT_EQ(grade.Name(), name);
    }
    // A save's index past the tables still comes back as it went in.
    for (int index : {-5, -1, 28, 99}) EXPECT_EQ(EquipGrade::FromIndex(index).Index(), index);
}

TEST(EquipGrade, MergesThreeInsideSssAndStopsAtTheHighestGradeAllowed) {
    struct Case {
        EquipGrade grade;
        int cost;
    };
    // The cost goes by the grade being merged, not by the result: SS4 still takes four to become
    // SSS1, and three are enough only from SSS1 to SSS3. SSS4 has no next grade and reports 4.
    for (auto [grade, cost] : {Case{Grade(EquipTier::D, 1), 4},
                               {Grade(EquipTier::SS, 4), 4},
                               {Grade(EquipTier::SSS, 1), 3},
                               {Grade(EquipTier::SSS, 3), 3},
                               {Grade(EquipTier::SSS, 4), 4}})
        EXPECT_EQ(grade.MergeCost(), cost) << grade.Name();

    // next is reused by all the calls, so each result is checked before the next call overwrites
    // it.
    EquipGrade next;
    EXPECT_TRUE(Grade(EquipTier::C, 4).TryGetNext(next, EquipGrade::MAX_INDEX));
    EXPECT_EQ(next, Grade(EquipTier::B, 1));
    EXPECT_TRUE(Grade(EquipTier::SS, 4).TryGetNext(next, EquipGrade::MAX_INDEX));
    EXPECT_EQ(next, Grade(EquipTier::SSS, 1));
    // The same grade as above but with the lower limit, which stops at SS4. next still holds SSS1
    // from the call before, so the check that follows proves that a refusal writes to it as well.
    EXPECT_FALSE(Grade(EquipTier::SS, 4).TryGetNext(next, EquipGrade::MAX_INDEX_WITHOUT_SSS));
    EXPECT_EQ(next, Grade(EquipTier::SS, 4)) << "a refusal leaves the grade itself";
    EXPECT_FALSE(Grade(EquipTier::SSS, 4).TryGetNext(next, EquipGrade::MAX_INDEX));
    EXPECT_EQ(next, Grade(EquipTier::SSS, 4));
}

TEST(EquipmentTable, ReadsEachSlotsColumnAndGivesNothingOutsideTheTable) {
    struct Case {
        EquipSlot slot;
        int index;
        float stat;
    };
    // Armor shares its value with Boots at grade 9, and Bracelet with Ring at grade 20. The last
    // four rows leave the table by grade or by slot, and each must give 0.
    for (auto [slot, index, stat] : {
             Case{EquipSlot::Weapon, 0, 0.026316f},
             {EquipSlot::Weapon, 27, 24.9f},
             {EquipSlot::Helmet, 13, 1.850103f},
             {EquipSlot::Armor, 9, 0.148445f},
             {EquipSlot::Boots, 9, 0.148445f},
             {EquipSlot::Bracelet, 20, 2.127638f},
             {EquipSlot::Ring, 20, 2.127638f},
             {EquipSlot::Ring, 27, 14.9f},
             {EquipSlot::Weapon, 28, 0.0f},
             {EquipSlot::Helmet, -1, 0.0f},
             {static_cast<EquipSlot>(6), 3, 0.0f},
             {static_cast<EquipSlot>(-1), 3, 0.0f},
         })
        EXPECT_EQ(EquipmentTable::GetBaseStat(slot, EquipGrade::FromIndex(index)), stat)
            << static_cast<int>(slot) << " at grade " << index;

    EXPECT_EQ(EquipmentTable::GetMaxReforgeLevel(Grade(EquipTier::D, 1)), 5);
    EXPECT_EQ(EquipmentTable::GetMaxReforgeLevel(Grade(EquipTier::B, 3)), 15);
    EXPECT_EQ(EquipmentTable::GetMaxReforgeLevel(Grade(EquipTier::SSS, 4)), 50);
    // An index outside the grades falls back to the highest limit, 50, and that holds below zero
    // too, where a D grade's 5 might be expected.
    EXPECT_EQ(EquipmentTable::GetMaxReforgeLevel(EquipGrade::FromIndex(40)), 50);
    EXPECT_EQ(EquipmentTable::GetMaxReforgeLevel(EquipGrade::FromIndex(-3)), 50);

    EXPECT_EQ(EquipmentTable::GetStatName(EquipSlot::Boots), "Magic Resist");
    EXPECT_EQ(EquipmentTable::GetStatName(EquipSlot::Bracelet), "Armor Pen");
    EXPECT_EQ(EquipmentTable::GetStatName(static_cast<EquipSlot>(9)), "");
}

TEST(ReforgeTable, RisesFasterEveryFiveLevelsToExactlyTen) {
    struct Case {
        int level;
        float multiplier;
    };
    // The tolerance of 2e-6 is about two steps between neighbouring floats near 9.6, so it allows
    // for rounding and nothing more. From 45 to 49 the multiplier gains about 0.4033 a level, and
    // one more such step from 9.596696 lands on 10.
    for (auto [level, multiplier] : {Case{1, 1.054131f},
                                     {5, 1.270653f},
                                     {10, 1.608970f},
                                     {20, 2.560485f},
                                     {30, 4.047227f},
                                     {40, 6.370261f},
                                     {45, 7.983479f},
                                     {49, 9.596696f}})
        EXPECT_NEAR(ReforgeTable::GetStatMultiplier(level), multiplier, 2e-6f) << level;
    struct Exact {
        int level;
        float multiplier;
    };
    // The ends are compared exactly: level 0 and below must leave the stat unchanged, and level 50
    // and above must give 10 with no rounding left over.
    for (auto [level, multiplier] : {Exact{0, 1.0f}, {-3, 1.0f}, {50, 10.0f}, {60, 10.0f}})
        EXPECT_EQ(ReforgeTable::GetStatMultiplier(level), multiplier) << level;
    // Multipliers has an entry for level 0 as well, so the comparison with level - 1 is valid from
    // level 1 on. A strict rise means that no reforge goes without a gain.
    for (int level = 1; level <= ReforgeTable::MAX_LEVEL; ++level)
        EXPECT_GT(ReforgeTable::Multipliers()[level], ReforgeTable::Multipliers()[level - 1]) << level;
}

TEST(ReforgeTable, PricesAndChancesGoByBandsOfFiveLevels) {
    struct Case {
        int level;
        int64_t stones;
        float rate;
    };
    // The level is the one the item has before the attempt. The price is the same across a band,
    // 25 for 0 to 4 and 75 for 5 to 9, while the chance falls inside it and can jump back at the
    // next: 60 at level 9, 100 at level 10. Level -1 costs nothing, and 50 and above keep the
    // values of 49.
    for (auto [level, stones, rate] : {Case{-1, 0, 100.0f},
                                       {0, 25, 100.0f},
                                       {4, 25, 100.0f},
                                       {5, 75, 100.0f},
                                       {6, 75, 90.0f},
                                       {9, 75, 60.0f},
                                       {10, 250, 100.0f},
                                       {14, 250, 20.0f},
                                       {17, 750, 60.0f},
                                       {23, 2500, 40.0f},
                                       {29, 7500, 20.0f},
                                       {31, 25000, 80.0f},
                                       {39, 50000, 20.0f},
                                       {40, 100000, 50.0f},
                                       {44, 100000, 10.0f},
                                       {45, 200000, 10.0f},
                                       {49, 200000, 2.0f},
                                       {50, 200000, 2.0f},
                                       {80, 200000, 2.0f}}) {
        EXPECT_EQ(ReforgeTable::GetMaterialCost(level), stones) << level;
        EXPECT_EQ(ReforgeTable::GetBaseRate(level), rate) << level;
    }
    // Each failure adds a tenth of the base chance, up to a sure thing.
    EXPECT_FLOAT_EQ(ReforgeTable::GetActualRate(49, 10), 4.0f);
    EXPECT_FLOAT_EQ(ReforgeTable::GetActualRate(6, 1), 99.0f);
    EXPECT_EQ(ReforgeTable::GetActualRate(6, 2), 100.0f);
    // The base of 10 with -20 failures would come to 10 - 20 = -10.
    EXPECT_EQ(ReforgeTable::GetActualRate(45, -20), 0.0f) << "a damaged count gives no chance below 0";
}

// Affinity None is treated as Godslayer, which is why its opposite is Divine. A type on anything
// but a weapon is replaced by Sword, so a stray Scythe on a helmet has no effect.
TEST(EquipAffinityRules, CountNoneAsGodslayerAndTypeOnlyWeapons) {
    EXPECT_EQ(EquipAffinityRules::Normalize(WeaponAffinity::None), WeaponAffinity::Godslayer);
    EXPECT_EQ(EquipAffinityRules::Normalize(WeaponAffinity::Divine), WeaponAffinity::Divine);
    EXPECT_EQ(EquipAffinityRules::NormalizeType(EquipSlot::Weapon, WeaponType::Scythe), WeaponType::Scythe);
    EXPECT_EQ(EquipAffinityRules::NormalizeType(EquipSlot::Helmet, WeaponType::Scythe), WeaponType::Sword);
    EXPECT_FALSE(EquipAffinityRules::CanConvert(EquipSlot::Weapon));
    EXPECT_TRUE(EquipAffinityRules::CanConvert(EquipSlot::Ring));
    EXPECT_EQ(EquipAffinityRules::Opposite(WeaponAffinity::Divine), WeaponAffinity::Godslayer);
    EXPECT_EQ(EquipAffinityRules::Opposite(WeaponAffinity::Godslayer), WeaponAffinity::Divine);
    EXPECT_EQ(EquipAffinityRules::Opposite(WeaponAffinity::None), WeaponAffinity::Divine);
}

} // namespace
} // namespace ostras
