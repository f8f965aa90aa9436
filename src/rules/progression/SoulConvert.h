#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Json.h"
#include "rules/items/RuneTypes.h"

/// Feeding divine souls to the soul stone, POST "/rune/convert": each soul the server consumes gives the stone one
/// experience and rolls rune shards from the one roll table below, which the soul stone's drop-rate sheet shows as
/// it stands. The server decides every roll; the client credits `grouped`, shows `perSoul` and takes the stone's
/// level and experience as they are.
namespace ostras {

struct ConvertRequest {
    int32_t souls = 1;

    JSON_FIELDS(souls)
};

/// One roll: shards of one rune type and rarity.
struct ConvertEntry {
    int32_t runeType = 0;
    int32_t runeRarity = 0;
    int32_t amount = 0;

    JSON_FIELDS(runeType, runeRarity, amount)
    bool operator==(const ConvertEntry&) const = default;
};

/// The rolls of one soul, in the order they were made.
struct SoulRolls {
    std::optional<std::vector<ConvertEntry>> rolls;

    JSON_FIELDS(rolls)
    bool operator==(const SoulRolls&) const = default;
};

struct ConvertResponse {
    int32_t soulsSpent = 0;
    /// One entry a soul consumed. Missing is an unreadable reply; empty is a feed that consumed nothing.
    std::optional<std::vector<SoulRolls>> perSoul;
    /// The rolls of every soul added up by type and rarity: exactly the sum of `perSoul`, and what is credited.
    std::optional<std::vector<ConvertEntry>> grouped;
    int32_t level = 1;
    int32_t currentExp = 0;
    int64_t totalRolls = 0;

    JSON_FIELDS(soulsSpent, perSoul, grouped, level, currentExp, totalRolls)
};

/// One line of the roll table: a rarity, its weight out of SOUL_ROLL_WEIGHT_TOTAL, and the shards it gives.
struct SoulRollRow {
    RuneRarity rarity;
    int32_t weight;
    int32_t minAmount;
    /// Included.
    int32_t maxAmount;
};

/// What one soul gives. Each soul rolls SOUL_ROLLS_PER_SOUL times; each roll picks a row by weight and then any of
/// the 26 rune types alike.
struct SoulConvertTable {
    static constexpr int32_t SOUL_EXP = 1;
    static constexpr int32_t SOUL_ROLLS_PER_SOUL = 1;
    static constexpr int32_t SOUL_ROLL_WEIGHT_TOTAL = 10000;
    static constexpr std::array<SoulRollRow, 4> ROWS{{
        {RuneRarity::Common, 6200, 1, 3},
        {RuneRarity::Rare, 2900, 1, 2},
        {RuneRarity::Epic, 800, 1, 1},
        {RuneRarity::Legend, 100, 1, 1},
    }};

    /// The chance of a roll landing on that rarity, 0 to 1; 0 for a rarity the table lacks.
    static constexpr float Chance(RuneRarity rarity) {
        for (const SoulRollRow& row : ROWS)
            if (row.rarity == rarity)
                return static_cast<float>(row.weight) / static_cast<float>(SOUL_ROLL_WEIGHT_TOTAL);
        return 0.0f;
    }
};

/// The stone's growth, which the server applies and the client shows.
struct SoulStoneCurve {
    static constexpr int32_t MAX_LEVEL = 500;

    /// Experience from `level` to the next: max(1, floor(level^0.523 × 9.4)) in single precision; −1 at 500 and
    /// above.
    static int32_t ExpRequired(int32_t level);

    struct State {
        int32_t level = 1;
        int32_t currentExp = 0;
    };
    /// The stone after `exp` more experience: levels are taken while the experience covers them, and at level 500
    /// what is left over is dropped.
    static State Grow(State from, int64_t exp);
};

} // namespace ostras
