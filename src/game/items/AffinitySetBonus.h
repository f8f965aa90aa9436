#pragma once

#include <array>
#include <string>

#include "rules/items/EquipmentTypes.h"

/// Wearing several pieces of one affinity and one exact tier forms a set, in up to three steps: two pieces raise
/// attack speed, four also cut the damage taken, six also raise the damage of that affinity. Only tiers A to SSS form
/// sets, each higher tier paying more; pieces of neighbouring tiers never combine, while two different sets add up.
/// Affinity None counts as Godslayer. The hero's stats evaluate the set on every refresh, and the inventory panel
/// shows the steps with the texts here.
namespace ostras {

class EquipmentManager;

/// What the worn pieces' sets give, as fractions.
struct AffinitySetResult {
    /// Worn pieces of tier A or better, by affinity.
    int divineCount = 0;
    int godslayerCount = 0;
    float attackSpeedBonus = 0.0f;
    float damageReduction = 0.0f;
    float divineDamageBonus = 0.0f;
    float godslayerDamageBonus = 0.0f;
    /// Read by the hero, and filled by no step yet.
    float ascensionPerStack = 0.0f;
    float executionerHighHPBonus = 0.0f;
    float executionerLowHPBonus = 0.0f;

    bool operator==(const AffinitySetResult&) const = default;
};

class AffinitySetBonus {
public:
    /// One value a set rank: A, S, SS, SSS.
    using Ladder = std::array<float, 4>;

    static constexpr Ladder ATTACK_SPEED{0.05f, 0.10f, 0.15f, 0.20f};
    static constexpr Ladder DAMAGE_REDUCTION{0.03f, 0.05f, 0.08f, 0.12f};
    static constexpr Ladder AFFINITY_DAMAGE{0.15f, 0.25f, 0.35f, 0.50f};
    static constexpr Ladder ASCENSION_PER_STACK{0.01f, 0.015f, 0.02f, 0.03f};
    static constexpr Ladder EXECUTIONER_HIGH_HP{0.03f, 0.05f, 0.07f, 0.10f};
    static constexpr Ladder EXECUTIONER_LOW_HP{0.07f, 0.10f, 0.13f, 0.20f};

    /// The sets of the six worn pieces; all zero for none.
    static AffinitySetResult Evaluate(const EquipmentManager* manager);
    /// Worn pieces of that affinity (None as Godslayer) and exactly that tier; 0 for none.
    static int PieceCount(const EquipmentManager* manager, WeaponAffinity affinity, EquipTier tier);
    /// A 0, S 1, SS 2, SSS 3; −1 for a tier that forms no set.
    static int TierRank(EquipTier tier);
    /// 0 for a negative rank; a rank past the top reads the top.
    static float Lookup(const Ladder& ladder, int rank);
    /// "5%", "1.5%".
    static std::string Pct(const Ladder& ladder, int rank);
    /// "2 Pieces".
    static std::string StepTitle(int step);
    /// "Attack Speed increases by 5%." for step 2, the damage taken for 4, the affinity's damage for 6; "" for any
    /// other step.
    static std::string StepDescription(WeaponAffinity affinity, int step, int rank);
    /// "A" to "SSS", "-" for any other rank.
    static std::string RankName(int rank);
};

} // namespace ostras
