/*
 * Turns the odds tables into rolled pieces. A tier row becomes integer weights, a random draw is
 * walked through them to an index, and that index becomes the tier; the grade level is picked the
 * same way. The piece rollers build on this grade roll and add slot, affinity and weapon type. All
 * randomness comes from the caller's Random, so the order and number of draws decide which pieces
 * a given sequence yields.
 */
#include "rules/shop/SummonOdds.h"

#include <algorithm>

#include "base/Numbers.h"

namespace ostras {
namespace {

/// The index whose weight a draw below the weights' sum falls in.
template <size_t N>
size_t PickSummonWeight(const std::array<int32_t, N>& weights, int32_t draw) {
    // Each passed weight is taken off the draw. With 40, 30, 20, 10 a draw of 75 becomes 35, then
    // 5, which is below 20: index 2. A zero weight is never picked here, as the draw stays at 0 or
    // above.
    for (size_t index = 0; index < N; ++index) {
        if (draw < weights[index]) return index;
        draw -= weights[index];
    }
    return N - 1;
}

} // namespace

int32_t SummonOdds::BaseLevelOf(int64_t exp) {
    int32_t level = 1;
    // The thresholds ascend, so the last one reached wins: 1499 gives level 2, 1500 gives level 3.
    // Negative experience stays at level 1.
    for (int32_t index = 1; index < MAX_BASE_LEVEL; ++index)
        if (exp >= LEVEL_UP_EXP[static_cast<size_t>(index)]) level = index + 1;
    return level;
}

int32_t SummonOdds::EffectiveLevel(int32_t baseLevel, int32_t passBonus) {
    // Added in 64 bits so that a huge bonus cannot overflow before the clamp.
    const int64_t level = static_cast<int64_t>(baseLevel) + passBonus;
    return static_cast<int32_t>(std::clamp<int64_t>(level, 1, MAX_LEVEL));
}

double SummonOdds::TierPercent(int32_t level, int32_t tierIndex) {
    if (tierIndex < 0 || tierIndex >= TIERS) return 0.0;
    const auto row = static_cast<size_t>(std::clamp(level, 1, MAX_LEVEL) - 1);
    return TIER_PROB[row][static_cast<size_t>(tierIndex)];
}

double SummonOdds::SubLevelPercent(int32_t index) {
    if (index < 0 || index >= EquipGrade::LEVELS) return 0.0;
    return SUB_LEVEL_PROB[static_cast<size_t>(index)];
}

int32_t SummonOdds::CostPerPull(SummonType type) {
    return type == SummonType::All ? 40 : 60;
}

std::optional<EquipSlot> SummonOdds::SlotOf(SummonType type) {
    switch (type) {
        case SummonType::Weapon: return EquipSlot::Weapon;
        case SummonType::Helmet: return EquipSlot::Helmet;
        case SummonType::Bracelet: return EquipSlot::Bracelet;
        case SummonType::Ring: return EquipSlot::Ring;
        case SummonType::Armor: return EquipSlot::Armor;
        case SummonType::Boots: return EquipSlot::Boots;
        case SummonType::All: break;
    }
    return std::nullopt;
}

std::array<int32_t, SummonOdds::TIERS> SummonOdds::TierWeights(int32_t level) {
    const auto row = static_cast<size_t>(std::clamp(level, 1, MAX_LEVEL) - 1);
    std::array<int32_t, TIERS> weights{};
    // Rounded, not truncated: 5.497 has no exact binary form, and its product could land just
    // under 5497.
    for (size_t tier = 0; tier < weights.size(); ++tier) weights[tier] = RoundToInt(TIER_PROB[row][tier] * 1000.0);
    return weights;
}

EquipGrade RollSummonGrade(int32_t level, Random& random) {
    const size_t tier = PickSummonWeight(SummonOdds::TierWeights(level), random.Int(0, SummonOdds::WHOLE));
    // The bound of 100 must equal the sum of SUB_LEVEL_PROB; changing those weights means changing
    // it too.
    const size_t sub = PickSummonWeight(SummonOdds::SUB_LEVEL_PROB, random.Int(0, 100));
    return {.tier = static_cast<EquipTier>(tier), .level = static_cast<int32_t>(sub) + 1};
}

void RollSummonAffinity(SummonPiece& piece, Random& random) {
    piece.affinity = random.Int(0, 2) == 0 ? WeaponAffinity::Divine : WeaponAffinity::Godslayer;
    piece.weaponType = WeaponType::Sword;
    // Other slots keep Sword and use up no second draw.
    if (piece.slot != EquipSlot::Weapon) return;
    constexpr std::array<WeaponType, 2> DIVINE{WeaponType::Sword, WeaponType::Staff};
    constexpr std::array<WeaponType, 3> GODSLAYER{WeaponType::Sword, WeaponType::Staff, WeaponType::Scythe};
    piece.weaponType = piece.affinity == WeaponAffinity::Divine
                           ? DIVINE[static_cast<size_t>(random.Int(0, static_cast<int>(DIVINE.size())))]
                           : GODSLAYER[static_cast<size_t>(random.Int(0, static_cast<int>(GODSLAYER.size())))];
}

SummonPiece RollSummonPiece(int32_t level, std::optional<EquipSlot> slot, Random& random) {
    SummonPiece piece{.slot = slot ? *slot : static_cast<EquipSlot>(random.Int(0, EQUIP_SLOT_COUNT))};
    piece.grade = RollSummonGrade(level, random);
    RollSummonAffinity(piece, random);
    return piece;
}

SummonPiece RollTargetedPiece(int32_t level, TargetedWeaponType target, Random& random) {
    // The grade is the only draw. The piece starts as a Godslayer sword by its defaults, so each
    // case sets only what differs from that.
    SummonPiece piece{.slot = EquipSlot::Weapon, .grade = RollSummonGrade(level, random)};
    switch (target) {
        case TargetedWeaponType::DivineSword: piece.affinity = WeaponAffinity::Divine; break;
        case TargetedWeaponType::DivineStaff:
            piece.affinity = WeaponAffinity::Divine;
            piece.weaponType = WeaponType::Staff;
            break;
        case TargetedWeaponType::GodslayerSword: break;
        case TargetedWeaponType::GodslayerScythe: piece.weaponType = WeaponType::Scythe; break;
        case TargetedWeaponType::GodslayerStaff: piece.weaponType = WeaponType::Staff; break;
    }
    return piece;
}

} // namespace ostras
