#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/Random.h"

/// What the option reroll asks of the server and what it answers. A request rolls the unlocked lines of one slot of
/// one preset, once or in a batch; the server charges the stones, rolls from the shared tables and stops at the first
/// roll that meets the filters.
namespace ostras {

/// The price of one roll: the base and each locked line.
inline constexpr int32_t OPTION_REROLL_BASE_COST = 10;
inline constexpr int32_t OPTION_REROLL_LOCK_COST = 10;
inline constexpr int32_t OPTION_MAX_LOCKS = 3;
/// The most rolls one request may ask for.
inline constexpr int32_t OPTION_REROLL_BATCH = 50;
inline constexpr const char* OPTION_REROLL_STONE_ID = "reroll_stone";

/// The stones one roll costs with that many lines locked.
constexpr int32_t OptionRerollCost(int32_t lockedLines) {
    return OPTION_REROLL_BASE_COST + OPTION_REROLL_LOCK_COST * lockedLines;
}

struct RerollBatchRequest {
    /// The equipment slot, 0 to 5.
    int32_t slot = 0;
    /// The preset active when the request was made, 0 to 4.
    int32_t preset = 0;
    /// 1 to OPTION_REROLL_BATCH.
    int32_t rolls = 1;
    /// By line index: the line is there and locked, so the roll keeps it.
    std::vector<bool> locked;
    /// The attributes and tiers that stop a batch; empty lists filter nothing.
    std::vector<int32_t> stopAttributes;
    std::vector<int32_t> stopTiers;

    JSON_FIELDS(slot, preset, rolls, locked, stopAttributes, stopTiers)
};

struct RerollBatchResponse {
    /// Rolls made and paid for; 0 when not even one could be paid.
    int32_t rollsUsed = 0;
    /// The last roll met the filters.
    bool matched = false;
    /// The stones ran out before the rolls asked for.
    bool outOfStones = false;
    /// The player's stones after the batch. A reply without it is unreadable: read as 0 it would take every stone.
    std::optional<int64_t> remaining;
    /// Four entries a roll: line i of roll k at 4k + i.
    std::vector<int32_t> attributes;
    std::vector<int32_t> tiers;

    /// The settlement reads a reply without its stone count as unreadable.
    bool HasBalances() const { return remaining.has_value(); }

    JSON_FIELDS(rollsUsed, matched, outOfStones, remaining, attributes, tiers)
};

/// Why the server cannot roll this request (a slot or preset that is none, a count outside 1 to the batch, other
/// than four lock flags or more than three set, a filter that is no attribute of the slot or no tier); none when
/// it can.
std::optional<std::string> RerollRequestProblem(const RerollBatchRequest& request);

/// Whether one roll's four lines meet the filters: every unlocked line has an attribute of the list and a tier of
/// the list, an empty list allowing any. With both lists empty nothing stops a batch, so no roll meets them.
bool MeetsRerollFilters(const RerollBatchRequest& request, const int32_t* attributes, const int32_t* tiers);

/// Rolls a checked request with `stones` held: as many rolls as were asked and can be paid, each paid before it is
/// rolled, stopping after the first that meets the filters. Always says what remains.
RerollBatchResponse RollOptionBatch(const RerollBatchRequest& request, int64_t stones, Random& random);

} // namespace ostras
