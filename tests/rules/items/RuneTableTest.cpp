/*
 * Checks rune stats, upgrade costs and texts through static lookups that keep no state between
 * calls. Stats and costs are found by rarity and level, and unknown enum values get a defined
 * answer: a zero stat, a cost of -1, or their number as the name.
 */
#include "rules/items/RuneTable.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(RuneTable, ValuesByRarityAndLevel) {
    struct Case {
        RuneType type;
        RuneRarity rarity;
        int level;
        float value;
    };
    // At level 1 the CritDamage rarities are 2.2, 5 and 12 times the Common value, for example
    // 0.016734 × 12 = 0.200808. Types 0 and 27 and rarities -1 and 4 have no entry and give zero.
    for (auto [type, rarity, level, value] : {
             Case{RuneType::CritDamage, RuneRarity::Common, 1, 0.016734f},
             {RuneType::CritDamage, RuneRarity::Rare, 1, 0.036815f}, // 0.0368148 to six decimals
             {RuneType::CritDamage, RuneRarity::Epic, 1, 0.08367f},
             {RuneType::CritDamage, RuneRarity::Legend, 1, 0.200808f},
             {RuneType::AttackSpeed, RuneRarity::Legend, 1, 0.0402f},
             {RuneType::AttackPower, RuneRarity::Legend, 200, 1.499976f},
             {RuneType::Vital, RuneRarity::Rare, 1, 0.08283f},
             {RuneType::LifeSteal, RuneRarity::Common, 1, 0.00125f},
             {RuneType::LifeSteal, RuneRarity::Legend, 51, 0.02f},
             {static_cast<RuneType>(0), RuneRarity::Common, 1, 0.0f},
             {static_cast<RuneType>(27), RuneRarity::Legend, 1, 0.0f},
             {RuneType::Bleed, static_cast<RuneRarity>(4), 1, 0.0f},
             {RuneType::Bleed, static_cast<RuneRarity>(-1), 1, 0.0f},
         })
        EXPECT_FLOAT_EQ(RuneTable::GetStatAtLevel(type, rarity, level), value)
            << static_cast<int>(type) << "_" << static_cast<int>(rarity) << " at " << level;
}

TEST(RuneTable, UpgradeCostsByBandAndTheCap) {
    struct Case {
        RuneRarity rarity;
        int level;
        int cost;
    };
    // The rows sit on both sides of the band edges: for Legend the cost rises from 1 at level 50
    // to 2 at level 51. From level 200 on, or for an unknown rarity, the answer is -1, which means
    // no upgrade and must not be used as a price.
    for (auto [rarity, level, cost] : {
             Case{RuneRarity::Common, 1, 2},
             {RuneRarity::Legend, 50, 1},
             {RuneRarity::Legend, 51, 2},
             {RuneRarity::Rare, 100, 6},
             {RuneRarity::Epic, 101, 9},
             {RuneRarity::Common, 199, 7},
             {RuneRarity::Common, 200, -1},
             {RuneRarity::Legend, 900, -1},
             {static_cast<RuneRarity>(7), 1, -1},
         })
        EXPECT_EQ(RuneTable::GetUpgradeCost(rarity, level), cost) << static_cast<int>(rarity) << " at " << level;
}

TEST(RuneTable, NamesDescriptionsAndKeys) {
    // The shown name is stored apart from the enum's name, so the one cannot be derived from the
    // other.
    EXPECT_EQ(RuneTable::GetDisplayName(RuneType::Cursed), "Slayer Echo Relic");
    EXPECT_EQ(RuneTable::GetDisplayName(static_cast<RuneType>(40)), "40");
    EXPECT_EQ(RuneTable::GetDescription(RuneType::CritDamage, 0.016734f), "Crit damage +1.67%");
    // A type without a description still shows its value as a bare percentage.
    EXPECT_EQ(RuneTable::GetDescription(static_cast<RuneType>(0), 0.5f), "+50.00%");
    EXPECT_EQ(RuneTable::GetRarityName(RuneRarity::Legend), "Legend");
    EXPECT_EQ(RuneTable::GetRarityName(static_cast<RuneRarity>(9)), "9");
    // A key is the type's number, an underscore and the rarity's number, so renumbering either
    // enum would change the keys.
    EXPECT_EQ(RuneTable::Key(RuneType::LifeSteal, RuneRarity::Legend), "25_3");
    EXPECT_EQ(RuneTable::Key(RuneType::AttackPower, RuneRarity::Epic), "5_2");
}

} // namespace
} // namespace ostras
