#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Random.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/shop/GachaSaveData.h"

/// The equipment summon's published odds and levels, as the summon window shows them and the server rolls by: one
/// table, so that what a player reads is what they get. The odds are percents of at most three decimals, and a roll
/// weighs them in thousandths of a percent, so that it keeps to them exactly.
namespace ostras {

template <>
struct EnumTexts<SummonType> {
    static constexpr std::array<std::string_view, 7> NAMES{"All",  "Weapon", "Helmet", "Bracelet",
                                                           "Ring", "Armor",  "Boots"};
};

/// What can be aimed at with a targeted-summon ticket: always a weapon of one affinity and type.
enum class TargetedWeaponType : int32_t {
    DivineSword = 0,
    DivineStaff = 1,
    GodslayerSword = 2,
    GodslayerScythe = 3,
    GodslayerStaff = 4
};

class SummonOdds {
public:
    static constexpr int32_t MAX_BASE_LEVEL = 11;
    static constexpr int32_t MAX_LEVEL = 13;
    /// The tiers the table rolls, D..SS; SSS never comes from a summon.
    static constexpr int32_t TIERS = 6;
    static constexpr int32_t TARGETED_TYPES = 5;
    /// The free summons of a game day, and the pulls each of them makes.
    static constexpr int32_t FREE_PER_DAY = 2;
    static constexpr int32_t FREE_SUMMON_PULLS = 30;
    /// A grouped summon's least pulls, and the most pulls of any summon.
    static constexpr int32_t BULK_MIN_PULLS = 300;
    static constexpr int32_t MAX_PULLS = 10000;
    /// A roll weighs the odds in thousandths of a percent, the finest step the table has: 100 % is this.
    static constexpr int32_t WHOLE = 100000;
    /// The item a targeted summon spends, one a pull.
    static constexpr std::string_view TARGETED_TICKET_ID = "targeted_gacha";
    /// The item that raises the summon level by one for good.
    static constexpr std::string_view LIFETIME_PASS_ID = "gacha_lifetime_pass";

    /// The total summon experience at which each base level starts (index = level − 1).
    static constexpr std::array<int32_t, MAX_BASE_LEVEL> LEVEL_UP_EXP{0,     500,   1500,  3000,  5500, 9000,
                                                                      14000, 21000, 30000, 42000, 60000};
    /// Percent of each tier D..SS, by effective level (row = level − 1), as the window publishes them.
    static constexpr std::array<std::array<double, TIERS>, MAX_LEVEL> TIER_PROB{{
        {70.0, 28.9, 1.0, 0.1, 0.0, 0.0},
        {60.0, 38.0, 1.25, 0.7, 0.05, 0.0},
        {50.0, 40.0, 8.6, 1.299, 0.1, 0.001},
        {40.0, 42.0, 12.0, 5.497, 0.5, 0.003},
        {30.0, 37.0, 25.243, 7.0, 0.75, 0.007},
        {20.0, 30.0, 34.687, 14.3, 1.0, 0.013},
        {15.0, 25.0, 37.495, 20.7, 1.78, 0.025},
        {10.0, 20.0, 40.95, 26.0, 3.0, 0.05},
        {5.0, 15.0, 35.0, 38.0, 6.875, 0.125},
        {0.0, 10.0, 30.0, 50.0, 9.75, 0.25},
        {0.0, 5.0, 20.0, 60.0, 14.65, 0.35},
        {0.0, 0.0, 10.0, 70.0, 19.5, 0.5},
        {0.0, 0.0, 0.0, 75.0, 24.0, 1.0},
    }};
    /// Percent of each grade level 1..4 inside the tier.
    static constexpr std::array<int32_t, EquipGrade::LEVELS> SUB_LEVEL_PROB{40, 30, 20, 10};

    /// The base level that a total of summon experience has reached, 1..11.
    static int32_t BaseLevelOf(int64_t exp);
    /// The base level with the passes' bonus, 1..13.
    static int32_t EffectiveLevel(int32_t baseLevel, int32_t passBonus);
    /// Percent of a tier index 0..5 at an effective level, the level clamped to 1..13; 0 for another tier.
    static double TierPercent(int32_t level, int32_t tierIndex);
    /// Percent of a grade level, as index 0..3; 0 outside.
    static double SubLevelPercent(int32_t index);
    /// A row's odds in thousandths of a percent, the level clamped to 1..13; each row sums to WHOLE.
    static std::array<int32_t, TIERS> TierWeights(int32_t level);

    /// Diamonds a pull: 40 for All, 60 for one slot.
    static int32_t CostPerPull(SummonType type);
    /// The slot a type summons; none for All or an unknown type. The two orders differ.
    static std::optional<EquipSlot> SlotOf(SummonType type);
};

/// One piece as a summon rolls it.
struct SummonPiece {
    EquipSlot slot = EquipSlot::Weapon;
    EquipGrade grade;
    WeaponAffinity affinity = WeaponAffinity::Godslayer;
    WeaponType weaponType = WeaponType::Sword;

    bool operator==(const SummonPiece&) const = default;
};

/// A grade at an effective level, by the published odds.
EquipGrade RollSummonGrade(int32_t level, Random& random);
/// Divine or Godslayer alike; a weapon's type among those of its affinity (there is no Divine scythe), else Sword.
void RollSummonAffinity(SummonPiece& piece, Random& random);
/// A whole piece: of `slot`, or of any of the six slots alike when none is given.
SummonPiece RollSummonPiece(int32_t level, std::optional<EquipSlot> slot, Random& random);
/// A weapon of the aimed affinity and type, its grade by the odds.
SummonPiece RollTargetedPiece(int32_t level, TargetedWeaponType target, Random& random);

} // namespace ostras
