/*
 * Turns the worn equipment into set bonuses and words the same steps for display. Evaluate sorts
 * the pieces into counts by affinity and TierRank, then reads the ladders at that rank for every
 * count that reaches two, four or six. The text functions take the same ranks and read the same
 * ladders through Lookup, so the shown percentages follow the applied ones. Nothing is stored
 * between calls.
 */
#include "game/items/AffinitySetBonus.h"

#include <algorithm>

#include "base/Format.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

// Must match the length of the ladders and the highest rank of TierRank plus one, since a rank
// indexes the counts, the ladders and the names alike.
constexpr int SET_RANK_COUNT = 4;

} // namespace

AffinitySetResult AffinitySetBonus::Evaluate(const EquipmentManager* manager) {
    AffinitySetResult result;
    if (!manager) return result;
    // Worn pieces by set rank, Divine and then Godslayer (None counting as Godslayer).
    std::array<std::array<int, SET_RANK_COUNT>, 2> counts{};
    for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) {
        const std::shared_ptr<EquipmentItem> piece = manager->GetEquipped(static_cast<EquipSlot>(s));
        if (!piece) continue;
        const int rank = TierRank(piece->grade.tier);
        // A tier without a set is left out of the affinity totals too, and −1 must never reach the
        // array index below.
        if (rank < 0) continue;
        const bool divine = piece->affinity == WeaponAffinity::Divine;
        ++counts[divine ? 0 : 1][static_cast<size_t>(rank)];
        ++(divine ? result.divineCount : result.godslayerCount);
    }
    // The thresholds are tested separately, so a larger set keeps its smaller steps. Two Divine A
    // pieces with four Godslayer SS pieces give 0.05 + 0.15 = 0.20 attack speed and 0.08 damage
    // reduction.
    for (size_t rank = 0; rank < SET_RANK_COUNT; ++rank) {
        for (size_t side = 0; side < 2; ++side) {
            const int n = counts[side][rank];
            if (n >= 2) result.attackSpeedBonus += ATTACK_SPEED[rank];
            if (n >= 4) result.damageReduction += DAMAGE_REDUCTION[rank];
            if (n >= 6) (side == 0 ? result.divineDamageBonus : result.godslayerDamageBonus) += AFFINITY_DAMAGE[rank];
        }
    }
    return result;
}

int AffinitySetBonus::PieceCount(const EquipmentManager* manager, WeaponAffinity affinity, EquipTier tier) {
    if (!manager) return 0;
    // Both sides of the comparison are normalised, so asking for None finds Godslayer pieces and
    // the reverse.
    const WeaponAffinity wanted = EquipAffinityRules::Normalize(affinity);
    int count = 0;
    for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) {
        const std::shared_ptr<EquipmentItem> piece = manager->GetEquipped(static_cast<EquipSlot>(s));
        if (piece && piece->grade.tier == tier && EquipAffinityRules::Normalize(piece->affinity) == wanted) ++count;
    }
    return count;
}

int AffinitySetBonus::TierRank(EquipTier tier) {
    switch (tier) {
        case EquipTier::A: return 0;
        case EquipTier::S: return 1;
        case EquipTier::SS: return 2;
        case EquipTier::SSS: return 3;
        default: return -1;
    }
}

float AffinitySetBonus::Lookup(const Ladder& ladder, int rank) {
    if (rank < 0) return 0.0f;
    // With four values, rank 7 reads index 3; negatives have returned already, so the cast cannot
    // wrap.
    return ladder[static_cast<size_t>(std::min(rank, static_cast<int>(ladder.size()) - 1))];
}

std::string AffinitySetBonus::Pct(const Ladder& ladder, int rank) {
    return format::Number(Lookup(ladder, rank) * 100.0f, "0.#") + "%";
}

std::string AffinitySetBonus::StepTitle(int step) {
    return fmt::format("{} Pieces", step);
}

std::string AffinitySetBonus::StepDescription(WeaponAffinity affinity, int step, int rank) {
    switch (step) {
        case 2: return "Attack Speed increases by " + Pct(ATTACK_SPEED, rank) + ".";
        case 4: return "Damage taken is reduced by " + Pct(DAMAGE_REDUCTION, rank) + ".";
        case 6:
            return std::string(affinity == WeaponAffinity::Divine ? "Divine" : "Godslayer") + " Damage increases by " +
                   Pct(AFFINITY_DAMAGE, rank) + ".";
        default: return {};
    }
}

std::string AffinitySetBonus::RankName(int rank) {
    static constexpr std::array<const char*, SET_RANK_COUNT> NAMES{"A", "S", "SS", "SSS"};
    if (rank < 0 || rank >= SET_RANK_COUNT) return "-";
    return NAMES[static_cast<size_t>(rank)];
}

} // namespace ostras
