#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Random.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/OptionTypes.h"

/// The designer's tables of option lines: what each attribute is worth at each tier, what each slot can roll, how
/// likely each tier is, and how an attribute and a tier are named and coloured. The game shows them and the server
/// rolls from them, so both read these same tables.
namespace ostras {

inline constexpr int OPTION_ATTRIBUTE_COUNT = 32;
inline constexpr int OPTION_TIER_COUNT = 7;

template <>
struct EnumTexts<OptionTier> {
    static constexpr std::array<std::string_view, 7> NAMES{"D", "C", "B", "A", "S", "SS", "SSS"};
};

template <>
struct EnumTexts<OptionAttribute> {
    static constexpr std::array<std::string_view, 32> NAMES{"AttackPower",
                                                            "AttackSpeed",
                                                            "ArmorPenetration",
                                                            "MagicPenetration",
                                                            "CritChance",
                                                            "CritDamage",
                                                            "Accuracy",
                                                            "LifeSteal",
                                                            "MeleeDmgIncrease",
                                                            "RangeDmgIncrease",
                                                            "PhysicDmgIncrease",
                                                            "MagicDmgIncrease",
                                                            "GodDmgIncrease",
                                                            "GodSlayerDmgIncrease",
                                                            "DamageToMonsters",
                                                            "SkillCDReduction",
                                                            "MaxHP",
                                                            "HPRegen",
                                                            "Defense",
                                                            "MagicResist",
                                                            "CritResist",
                                                            "CritDmgReduction",
                                                            "Evasion",
                                                            "Block",
                                                            "MeleeDmgTaken",
                                                            "RangeDmgTaken",
                                                            "PhysicDmgTaken",
                                                            "MagicDmgTaken",
                                                            "GodResistance",
                                                            "GodSlayerResistance",
                                                            "DmgReduction",
                                                            "MoveSpeed"};
};

class OptionTable {
public:
    using TierValues = std::array<float, OPTION_TIER_COUNT>;

    /// Each attribute's worth by tier D to SSS, as fractions; built the first time it is asked for.
    static const std::map<OptionAttribute, TierValues>& ValueTable();
    /// The roll weights of the tiers D to SSS, in percent; they add up to 100.
    static const TierValues& TierWeights();
    /// What the player reads for each attribute.
    static const std::map<OptionAttribute, std::string_view>& DisplayNames();

    /// The line's worth as a fraction (0.01 is 1 %); 0 for a number that is no attribute or a tier outside 0 to 6.
    static float GetValue(OptionAttribute attribute, int tier);
    /// "Attack Power"; the enumeration's name for an attribute without one, "" for a number that is none.
    static std::string GetDisplayName(OptionAttribute attribute);
    /// The worth in percent with two decimals: "1.17%".
    static std::string FormatValue(OptionAttribute attribute, int tier);
    /// Grey D, white C, blue B, violet A, gold S, orange SS, red SSS; white for any other number.
    static Color GetTierColor(int tier);
    /// What the slot can roll, in the order the panels list it; empty for a number that is no slot.
    static std::span<const OptionAttribute> GetAvailableOptions(EquipSlot slot);
    /// A tier drawn by the weights.
    static int RollTier(Random& random);
    /// An attribute drawn evenly from the slot's list (the lines it holds are not consulted, so a slot may roll one
    /// twice); AttackPower for a slot without a list.
    static OptionAttribute RollAttribute(EquipSlot slot, Random& random);
};

} // namespace ostras
