#pragma once

#include <array>
#include <string>
#include <string_view>

#include "rules/items/EnumText.h"
#include "rules/items/RuneTypes.h"

/// What a rune is worth: its value by type, rarity and level, the shards each level costs, and the names and
/// descriptions the player reads. All values are fractions (0.01 is 1 %). The rune panel, the soul stone, the
/// shard summon and the server all read these same tables.
namespace ostras {

template <>
struct EnumTexts<RuneType> {
    static constexpr std::array<std::string_view, 27> NAMES{"",
                                                            "CritDamage",
                                                            "Movement",
                                                            "MeleeDamage",
                                                            "RangeDamage",
                                                            "AttackPower",
                                                            "WeaponPenetration",
                                                            "MagicPenetration",
                                                            "Defense",
                                                            "MagicResistance",
                                                            "AttackSpeed",
                                                            "MonsterSlayer",
                                                            "Divine",
                                                            "Godslayer",
                                                            "DivineResistance",
                                                            "GodslayerResistance",
                                                            "PhysicDamage",
                                                            "MagicDamage",
                                                            "DivineSword",
                                                            "DivineStaff",
                                                            "GodslayerSword",
                                                            "GodslayerScythe",
                                                            "Bleed",
                                                            "Cursed",
                                                            "Vital",
                                                            "LifeSteal",
                                                            "GodslayerStaff"};
};

template <>
struct EnumTexts<RuneRarity> {
    static constexpr std::array<std::string_view, 4> NAMES{"Common", "Rare", "Epic", "Legend"};
};

class RuneTable {
public:
    static constexpr int RUNE_TYPE_COUNT = 26;
    static constexpr int RARITY_COUNT = 4;
    static constexpr int MAX_LEVEL = 200;
    static constexpr std::array<float, RARITY_COUNT> RARITY_MULTIPLIER{1.0f, 2.2f, 5.0f, 12.0f};
    /// Shards from one level to the next, by level band (to 50, to 100, to 150, to 199) and rarity.
    static constexpr std::array<std::array<int, RARITY_COUNT>, 4> UPGRADE_COSTS{{
        {2, 4, 4, 1},
        {3, 6, 6, 2},
        {5, 8, 9, 3},
        {7, 12, 12, 4},
    }};

    /// A Common rune's base value by type (0 outside the 26); the other rarities multiply it by RarityMultiplier,
    /// except for the three types whose values by rarity are set outright.
    static float CommonBase(RuneType type);
    /// 1, 2.2, 5 and 12 by rarity; 0 for any other number.
    static float RarityMultiplier(RuneRarity rarity);
    /// UPGRADE_COSTS[band][rarity]: band 0 to 3 for levels to 50, 100, 150 and 199; −1 outside the table.
    static int UpgradeCosts(int band, RuneRarity rarity);

    /// True for the 26 types, false for 0 or any other number.
    static bool IsKnownType(RuneType type);
    static bool IsKnownRarity(RuneRarity rarity);

    /// A level-1 rune's value; 0 for a type or rarity outside the tables.
    static float GetBaseStat(RuneType type, RuneRarity rarity);
    /// (1 + (level − 1) × 0.02) × base, to six decimals.
    static float GetStatAtLevel(RuneType type, RuneRarity rarity, int level);
    /// Shards from `currentLevel` to the next; −1 at 200 and above, and for a rarity outside the table.
    static int GetUpgradeCost(RuneRarity rarity, int currentLevel);
    /// "Crit Damage Relic"; the enumeration's name, or the number, outside the 26 types.
    static std::string GetDisplayName(RuneType type);
    /// "Crit damage +1.67%".
    static std::string GetDescription(RuneType type, float statValue);
    /// "Common" … "Legend"; the number for any other value.
    static std::string GetRarityName(RuneRarity rarity);
    /// "{type}_{rarity}" by their numbers: the LifeSteal Legend rune is 25_3.
    static std::string Key(RuneType type, RuneRarity rarity);
};

} // namespace ostras
