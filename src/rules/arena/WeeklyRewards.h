#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// What the weekly boards pay: at the turn of each game week the server mails every ranked player the row of their
/// place on the arena rating board and on the Crucible's damage board, and the leaderboard window lists the same
/// rows. The table is content (content/arena/weekly_rewards.json), read by both sides.
namespace ostras {

struct WeeklyRewardTier {
    /// The places the row covers, as the window shows them ("#1", "#2-3", "#4-10").
    std::string rankLabel;
    /// The places it pays, both included, from 1.
    int32_t firstRank = 0;
    int32_t lastRank = 0;
    /// A currency ("gold", "diamond", "arena_medal") or an item of the catalogue.
    std::string rewardId;
    int32_t quantity = 0;
    /// A title the row grants, or empty.
    std::string titleId;

    JSON_FIELDS(rankLabel, firstRank, lastRank, rewardId, quantity, titleId)
};

struct WeeklyRewardTable {
    std::vector<WeeklyRewardTier> arena;
    std::vector<WeeklyRewardTier> crucible;

    JSON_FIELDS(arena, crucible)
};

inline constexpr std::string_view WEEKLY_REWARDS_FILE = "arena/weekly_rewards.json";

} // namespace ostras
