/*
 * Checks the summon odds in two ways: tables, level limits and costs by exact figures, and the two
 * roll functions by drawing pieces from a seeded generator. The rolls are judged by what may come
 * out, such as slot, affinity, weapon and lowest tier, and one count is held to its expected
 * share.
 */
#include "rules/shop/SummonOdds.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(SummonOdds, EveryRowIsAWholeHundredPercent) {
    // Levels start at 1 and MAX_LEVEL itself is included, so the loop grows with that constant.
    for (int32_t level = 1; level <= SummonOdds::MAX_LEVEL; ++level) {
        int32_t sum = 0;
        for (int32_t odds : SummonOdds::TierWeights(level)) sum += odds;
        EXPECT_EQ(sum, SummonOdds::WHOLE) << "level " << level;
    }
    int32_t sub = 0;
    for (int32_t odds : SummonOdds::SUB_LEVEL_PROB) sub += odds;
    EXPECT_EQ(sub, 100);
}

TEST(SummonOdds, LevelsAndPercentsKeepToTheirRanges) {
    struct Level {
        int64_t exp;
        int32_t base;
    };
    // Thresholds are tried from both sides: 499 is still level 1 and 500 is level 2, 59999 is
    // level 10 and 60000 is level 11. Negative experience counts as level 1, and nine million
    // stays at 11.
    for (auto [exp, base] : {Level{-5, 1}, {499, 1}, {500, 2}, {1499, 2}, {59999, 10}, {60000, 11}, {9'000'000, 11}})
        EXPECT_EQ(SummonOdds::BaseLevelOf(exp), base) << exp;
    // The second argument is added to the base level and the sum is held between 1 and 13: 11 + 2
    // gives 13, 12 + 2 = 14 is cut to 13, and 0 + 0 is raised to 1.
    EXPECT_EQ(SummonOdds::EffectiveLevel(11, 2), 13);
    EXPECT_EQ(SummonOdds::EffectiveLevel(12, 2), 13);
    EXPECT_EQ(SummonOdds::EffectiveLevel(0, 0), 1);

    EXPECT_DOUBLE_EQ(SummonOdds::TierPercent(3, 3), 1.299);
    EXPECT_DOUBLE_EQ(SummonOdds::TierPercent(13, 5), 1.0);
    EXPECT_DOUBLE_EQ(SummonOdds::TierPercent(40, 5), 1.0) << "a level past the table reads its last row";
    EXPECT_DOUBLE_EQ(SummonOdds::TierPercent(1, 6), 0.0) << "SSS has no column";
    // A tier index outside the columns, on either side, has no chance instead of being clamped as
    // a level is.
    EXPECT_DOUBLE_EQ(SummonOdds::TierPercent(1, -1), 0.0);
    EXPECT_DOUBLE_EQ(SummonOdds::SubLevelPercent(0), 40.0);
    EXPECT_DOUBLE_EQ(SummonOdds::SubLevelPercent(4), 0.0);
}

TEST(SummonOdds, TypesSummonTheirOwnSlotAndNoDivineScytheComes) {
    EXPECT_EQ(SummonOdds::SlotOf(SummonType::Bracelet), EquipSlot::Bracelet);
    EXPECT_EQ(SummonOdds::SlotOf(SummonType::Armor), EquipSlot::Armor);
    // All stands for no single slot, so the answer is empty.
    EXPECT_FALSE(SummonOdds::SlotOf(SummonType::All));
    EXPECT_EQ(SummonOdds::CostPerPull(SummonType::All), 40);
    EXPECT_EQ(SummonOdds::CostPerPull(SummonType::Boots), 60);

    // The seed is fixed so that the count of scythes repeats from run to run. Weapon and ring
    // rolls share the generator, so an added draw shifts the ones after it.
    Random random(3);
    int scythes = 0;
    for (int pull = 0; pull < 3000; ++pull) {
        const SummonPiece piece = RollSummonPiece(1, EquipSlot::Weapon, random);
        EXPECT_FALSE(piece.affinity == WeaponAffinity::Divine && piece.weaponType == WeaponType::Scythe);
        scythes += piece.weaponType == WeaponType::Scythe ? 1 : 0;
        const SummonPiece ring = RollSummonPiece(13, EquipSlot::Ring, random);
        // A ring has no weapon type to roll, and the field then reads Sword.
        EXPECT_EQ(ring.weaponType, WeaponType::Sword);
        EXPECT_GE(ring.grade.tier, EquipTier::A) << "level 13 rolls A and up";
    }
    // 3000 / 2 / 3 = 500 scythes are expected. One standard deviation is about 20, so a margin of
    // 90 leaves room for a new seed but not for a changed share.
    EXPECT_NEAR(scythes, 500, 90) << "a sixth of weapons: half Godslayer, a third of those";
}

TEST(SummonOdds, EachTargetHitsItsOwnAffinityAndWeapon) {
    struct Aim {
        TargetedWeaponType target;
        WeaponAffinity affinity;
        WeaponType weapon;
    };
    // The scythe (3) comes before the Godslayer staff (4).
    Random random(7);
    for (auto [target, affinity, weapon] :
         {Aim{TargetedWeaponType::DivineSword, WeaponAffinity::Divine, WeaponType::Sword},
          {TargetedWeaponType::DivineStaff, WeaponAffinity::Divine, WeaponType::Staff},
          {TargetedWeaponType::GodslayerSword, WeaponAffinity::Godslayer, WeaponType::Sword},
          {TargetedWeaponType::GodslayerScythe, WeaponAffinity::Godslayer, WeaponType::Scythe},
          {TargetedWeaponType::GodslayerStaff, WeaponAffinity::Godslayer, WeaponType::Staff}}) {
        const SummonPiece piece = RollTargetedPiece(13, target, random);
        EXPECT_EQ(piece.slot, EquipSlot::Weapon);
        // A failure prints the target as its number, so 3 means the scythe.
        EXPECT_EQ(piece.affinity, affinity) << static_cast<int>(target);
        EXPECT_EQ(piece.weaponType, weapon) << static_cast<int>(target);
    }
}

} // namespace
} // namespace ostras
