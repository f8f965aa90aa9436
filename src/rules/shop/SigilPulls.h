#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "rules/items/RuneTypes.h"

/// The rune-shard summon's odds and its exchange. One pull lands on one tier of the table, which says how many
/// shards it gives; the server rolls by the same table that the summon's odds window publishes.
namespace ostras {

/// One outcome of a pull.
struct SigilPullTier {
    float probability = 0.0f;
    int32_t shards = 1;
    bool isJackpot = false;
};

/// The banner's tiers, as published and as rolled.
inline constexpr std::array<SigilPullTier, 5> DEFAULT_SIGIL_TIERS{{
    {.probability = 0.893f, .shards = 1},
    {.probability = 0.086f, .shards = 2},
    {.probability = 0.01f, .shards = 3},
    {.probability = 0.01f, .shards = 10, .isJackpot = true},
    {.probability = 0.001f, .shards = 25, .isJackpot = true},
}};

/// The item a pull spends.
inline constexpr std::string_view SIGIL_TICKET_ID = "sigil_ticket";
inline constexpr int32_t SIGIL_PIN_COUNT = 6;
inline constexpr int32_t SIGIL_PITY_INTERVAL = 10;
inline constexpr int32_t SIGIL_MAX_BATCH = 100;
inline constexpr int32_t SIGIL_MAX_PITY = 10000;

/// The tier a draw in 0..1 lands on: the first whose running sum of probabilities exceeds it, and the last one when
/// the table sums to less than the draw. The table must not be empty.
size_t SigilTierOf(std::span<const SigilPullTier> tiers, double draw);

/// A rune type of the enumeration (1..26).
bool IsRuneType(int32_t type);

/// "/gacha/sigil": the pulls asked (1..100), the pins in order, the locked one among them, and the pity counter.
struct SigilPullRequest {
    int32_t pulls = 1;
    std::vector<int32_t> pinnedTypes;
    int32_t lockedType = 0;
    int32_t pityCounter = 0;

    JSON_FIELDS(pulls, pinnedTypes, lockedType, pityCounter)
};

/// The pulls made, and the shards they gave by rune type (two lists side by side).
struct SigilPullResponse {
    int32_t ticketsSpent = 0;
    int32_t totalShards = 0;
    int32_t jackpotCount = 0;
    int32_t bestPull = 0;
    int32_t pityCounter = 0;
    std::vector<int32_t> gainTypes;
    std::vector<int32_t> gainAmounts;

    JSON_FIELDS(ticketsSpent, totalShards, jackpotCount, bestPull, pityCounter, gainTypes, gainAmounts)
};

} // namespace ostras
