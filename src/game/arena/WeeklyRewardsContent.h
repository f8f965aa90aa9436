#pragma once

#include <filesystem>

#include "base/Result.h"
#include "rules/arena/WeeklyRewards.h"

/// The weekly board rewards as content/arena/weekly_rewards.json lists them, read the same way by the game's server
/// and by the leaderboard window. The file is checked as it is read, so that a row that could never be paid stops
/// start-up: every row has a label and pays an item of the catalogue (currencies included) or a title.
namespace ostras {

Result<WeeklyRewardTable> LoadWeeklyRewards(const std::filesystem::path& content);

} // namespace ostras
