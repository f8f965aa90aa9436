/*
 * Computes a rune's value, upgrade price and texts from constant tables. A stat is built in steps:
 * GetBaseStat takes either a value set outright or the type's Common base times the rarity factor,
 * then GetStatAtLevel adds the level's growth and rounds. GetUpgradeCost turns a level into a band
 * and looks the shards up through UpgradeCosts. Types count from 1 and rarities from 0, so table
 * lookups first pass IsKnownType or IsKnownRarity, and unknown numbers end in 0, −1 or plain text
 * instead of an index outside a table.
 */
#include "rules/items/RuneTable.h"

#include <optional>

#include "base/Format.h"
#include "base/Numbers.h"

namespace ostras {
namespace {

struct RuneTypeRow {
    std::string_view displayName;
    std::string_view descriptionPrefix;
    float commonBase;
};

/// By type − 1.
constexpr std::array<RuneTypeRow, RuneTable::RUNE_TYPE_COUNT> RUNE_TYPE_ROWS{{
    {"Crit Damage Relic", "Crit damage +", 0.016734f},
    {"Movement Relic", "Movement speed +", 0.01004f},
    {"Melee Damage Relic", "Melee damage +", 0.02147f},
    {"Range Damage Relic", "Range damage +", 0.02147f},
    {"Attack Power Relic", "Attack power +", 0.03765f},
    {"Armor Penetration Relic", "Armor penetration +", 0.02259f},
    {"Magic Penetration Relic", "Magic penetration +", 0.02259f},
    {"Defense Relic", "Defense +", 0.02259f},
    {"Magic Resistance Relic", "Magic resist +", 0.02259f},
    {"Attack Speed Relic", "Attack speed +", 0.00335f},
    {"Monster Slayer Relic", "Dmg to monster & boss +", 0.02147f},
    {"Divine Relic", "Divine damage +", 0.02147f},
    {"Godslayer Relic", "Godslayer damage +", 0.02147f},
    {"Divine Resistance Relic", "Divine damage resist +", 0.001f},
    {"Godslayer Resistance Relic", "Godslayer damage resist +", 0.001f},
    {"Physic Damage Relic", "Physic damage +", 0.02147f},
    {"Magic Damage Relic", "Magic damage +", 0.02147f},
    {"Divine Sword Relic", "Divine Sword damage +", 0.02147f},
    {"Divine Staff Relic", "Divine Staff damage +", 0.02147f},
    {"Godslayer Sword Relic", "Godslayer Sword damage +", 0.02147f},
    {"Godslayer Scythe Relic", "Godslayer Scythe damage +", 0.02147f},
    {"Bleed Relic", "Dmg to bleeding enemy +", 0.02147f},
    {"Slayer Echo Relic", "Dmg to Slayer Echo enemy +", 0.02147f},
    {"Vital Relic", "HP +", 0.03765f},
    {"Life Steal Relic", "Life steal +", 0.00025f},
    {"Godslayer Staff Relic", "Godslayer Staff damage +", 0.02147f},
}};

/// The three types whose value by rarity is set outright rather than multiplied from the Common one.
std::optional<std::array<float, RuneTable::RARITY_COUNT>> RarityBaseOverride(RuneType type) {
    // GetBaseStat asks here first, so for these types neither the row's commonBase nor the
    // multiplier reaches a stat. AttackPower and Vital depart from the multipliers at Legend
    // alone: 0.3012 is 8 times Common, while 12 times would be 0.4518.
    switch (type) {
        case RuneType::LifeSteal: return std::array{0.00125f, 0.0025f, 0.005f, 0.01f};
        case RuneType::AttackPower:
        case RuneType::Vital: return std::array{0.03765f, 0.08283f, 0.18825f, 0.3012f};
        default: return std::nullopt;
    }
}

const RuneTypeRow* RowOf(RuneType type) {
    // The test has to precede the subtraction: type 0 would give −1, which as size_t is a huge
    // index. Type 26 reads the last row, 25.
    if (!RuneTable::IsKnownType(type)) return nullptr;
    return &RUNE_TYPE_ROWS[static_cast<size_t>(static_cast<int32_t>(type) - 1)];
}

/// To six decimals, halves to the even digit, as the float the value was.
float RoundToMicros(float value) {
    // Scaling happens in double, so no single-precision rounding comes before the one to a whole
    // number: 0.01706868 becomes about 17068.68, then 17069, then 0.017069.
    const double scaled = static_cast<double>(value) * 1e6;
    return static_cast<float>(static_cast<double>(RoundToLong(scaled)) / 1e6);
}

} // namespace

float RuneTable::CommonBase(RuneType type) {
    const RuneTypeRow* row = RowOf(type);
    return row != nullptr ? row->commonBase : 0.0f;
}

float RuneTable::RarityMultiplier(RuneRarity rarity) {
    return IsKnownRarity(rarity) ? RARITY_MULTIPLIER[static_cast<size_t>(rarity)] : 0.0f;
}

int RuneTable::UpgradeCosts(int band, RuneRarity rarity) {
    if (band < 0 || band >= static_cast<int>(UPGRADE_COSTS.size()) || !IsKnownRarity(rarity)) return -1;
    return UPGRADE_COSTS[static_cast<size_t>(band)][static_cast<size_t>(rarity)];
}

bool RuneTable::IsKnownType(RuneType type) {
    const auto number = static_cast<int32_t>(type);
    return number >= 1 && number <= RUNE_TYPE_COUNT;
}

bool RuneTable::IsKnownRarity(RuneRarity rarity) {
    const auto number = static_cast<int32_t>(rarity);
    return number >= 0 && number < RARITY_COUNT;
}

float RuneTable::GetBaseStat(RuneType type, RuneRarity rarity) {
    if (!IsKnownType(type) || !IsKnownRarity(rarity)) return 0.0f;
    if (auto overridden = RarityBaseOverride(type)) return (*overridden)[static_cast<size_t>(rarity)];
    return CommonBase(type) * RarityMultiplier(rarity);
}

float RuneTable::GetStatAtLevel(RuneType type, RuneRarity rarity, int level) {
    const float base = GetBaseStat(type, rarity);
    // Growth is linear on the base and does not compound: level 1 gives factor 1, level 51 gives 2
    // and level 200 gives 4.98.
    const float value = (1.0f + static_cast<float>(level - 1) * 0.02f) * base;
    return RoundToMicros(value);
}

int RuneTable::GetUpgradeCost(RuneRarity rarity, int currentLevel) {
    // This comes before the choice of band because the last band has no upper end.
    if (currentLevel >= MAX_LEVEL) return -1;
    // Each band includes its upper level: an Epic rune at level 100 pays 6, at 101 it pays 9.
    const int band = currentLevel <= 50 ? 0 : currentLevel <= 100 ? 1 : currentLevel <= 150 ? 2 : 3;
    return UpgradeCosts(band, rarity);
}

std::string RuneTable::GetDisplayName(RuneType type) {
    if (const RuneTypeRow* row = RowOf(type)) return std::string(row->displayName);
    return std::to_string(static_cast<int32_t>(type));
}

std::string RuneTable::GetDescription(RuneType type, float statValue) {
    const RuneTypeRow* row = RowOf(type);
    const std::string_view prefix = row != nullptr ? row->descriptionPrefix : std::string_view("+");
    // The stat is a fraction, so 0.016734 reads "1.67%"; an unknown type keeps only the plus sign.
    return std::string(prefix) + format::Number(statValue * 100.0f, "F2") + "%";
}

std::string RuneTable::GetRarityName(RuneRarity rarity) {
    if (IsKnownRarity(rarity)) return std::string(EnumName(rarity));
    return std::to_string(static_cast<int32_t>(rarity));
}

std::string RuneTable::Key(RuneType type, RuneRarity rarity) {
    return std::to_string(static_cast<int32_t>(type)) + "_" + std::to_string(static_cast<int32_t>(rarity));
}

} // namespace ostras
