/*
 * Looks quests and milestones up by period, id or threshold, and builds the text keys that name a
 * claimed milestone, a game day and a game week. A week key is simply the day key of that week's
 * Monday, so both sort and compare as plain dates. Single finds return copies, while whole lists
 * are spans over data that lasts until the program ends.
 */
#include "rules/liveops/Quests.h"

#include <array>

#include "base/Format.h"

namespace ostras {
namespace {

// The array is static because DefaultMilestones hands out a span over it, which would dangle over
// a local one.
const std::array<MilestoneReward, 5>& DailyDefaults() {
    static const std::array<MilestoneReward, 5> milestones{{
        {20, "diamond", 1100, {}},
        {40, "divine_soul", 10, {}},
        {60, "diamond", 2200, {}},
        {80, "universal_dungeon_ticket", 4, {}},
        {100, "crystal", 10, {}},
    }};
    return milestones;
}

const std::array<MilestoneReward, 5>& WeeklyDefaults() {
    static const std::array<MilestoneReward, 5> milestones{{
        {20, "diamond", 1800, {}},
        {40, "diamond", 2900, {}},
        {60, "diamond", 4000, {}},
        {80, "diamond", 4300, {}},
        {100, "crystal", 45, {}},
    }};
    return milestones;
}

} // namespace

std::span<const QuestDef> QuestsOf(QuestType type) {
    if (type == QuestType::Weekly) return WEEKLY_QUESTS;
    return DAILY_QUESTS;
}

std::optional<QuestDef> FindQuest(std::string_view id) {
    for (const QuestType type : {QuestType::Daily, QuestType::Weekly})
        for (const QuestDef& quest : QuestsOf(type))
            if (quest.id == id) return quest;
    return std::nullopt;
}

std::span<const MilestoneReward> DefaultMilestones(QuestType type) {
    if (type == QuestType::Weekly) return WeeklyDefaults();
    return DailyDefaults();
}

std::optional<MilestoneReward> FindMilestone(std::span<const MilestoneReward> milestones, int32_t threshold) {
    for (const MilestoneReward& milestone : milestones)
        if (milestone.pointThreshold == threshold) return milestone;
    return std::nullopt;
}

// Claimed milestones of both periods are saved in one list, and both have a threshold of 20 by
// default, so the prefix keeps them apart.
std::string MilestoneKey(QuestType type, int32_t threshold) {
    return fmt::format("{}{}", type == QuestType::Weekly ? "w_ms_" : "d_ms_", threshold);
}

std::string_view QuestTypeName(QuestType type) {
    switch (type) {
        case QuestType::Daily: return "Daily";
        case QuestType::Weekly: return "Weekly";
    }
    // Reached only by a number cast to the enum that names neither period.
    return {};
}

std::optional<QuestType> QuestTypeNamed(std::string_view name) {
    if (name == "Daily") return QuestType::Daily;
    if (name == "Weekly") return QuestType::Weekly;
    return std::nullopt;
}

std::string QuestDayKey(DateTime gameTime) {
    return format::Date(gameTime, "yyyy-MM-dd");
}

// Monday gives (1 + 6) mod 7 = 0 days back and Sunday 6, so a week ends with its Sunday. The key
// can fall in the month or year before the given day.
std::string QuestWeekKey(DateTime gameTime) {
    // Sunday is 0, so Monday is (day + 6) mod 7 days back.
    const int back = (static_cast<int>(gameTime.DayOfWeek()) + 6) % 7;
    return QuestDayKey(gameTime.AddDays(-back));
}

std::optional<std::string> QuestWeekKeyOfDay(std::string_view dayKey) {
    // A date followed by a time is longer than ten characters and is turned away here, before
    // parsing. The key is already a game day, so no hours are shifted.
    if (dayKey.size() != 10) return std::nullopt;
    std::optional<DateTime> day = DateTime::ParseIso8601(dayKey);
    if (!day) return std::nullopt;
    return QuestWeekKey(*day);
}

} // namespace ostras
