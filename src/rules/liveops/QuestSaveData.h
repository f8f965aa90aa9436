#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The daily and weekly quests: the game day and the game week (the date of its Monday) on which each was last
/// reset, both "yyyy-MM-dd"; the counter of each quest id as two parallel lists; the claimed quests; the claimed
/// milestones ("d_ms_" or "w_ms_" and the threshold); and the points of the day and of the week.
namespace ostras {

struct QuestSaveData {
    std::string dailyResetDate;
    std::string weeklyResetDate;
    std::vector<std::string> progressKeys;
    std::vector<int32_t> progressValues;
    std::vector<std::string> claimedQuests;
    std::vector<std::string> claimedMilestones;
    int32_t dailyPoints = 0;
    int32_t weeklyPoints = 0;

    JSON_FIELDS(dailyResetDate, weeklyResetDate, progressKeys, progressValues, claimedQuests, claimedMilestones,
                dailyPoints, weeklyPoints)
    bool operator==(const QuestSaveData&) const = default;
};

} // namespace ostras
