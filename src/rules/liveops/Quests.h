#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "base/Json.h"

/// The daily and weekly quests as both sides know them: the two fixed tables, the default milestones, the keys of a
/// period and of a claimed milestone, and the bodies and replies of the three quest paths. The client counts and
/// the server pays; it pays a quest once its uploaded counter has reached the target, a milestone once the period's
/// claimed quests have earned its points, and each once per game day or Monday week.
namespace ostras {

enum class QuestType : int32_t { Daily = 0, Weekly = 1 };

/// One counter quest, built in code only.
struct QuestDef {
    std::string_view id;
    std::string_view description;
    QuestType type = QuestType::Daily;
    int32_t targetCount = 1;
    /// Added to the period's points when the claim is paid.
    int32_t pointReward = 10;
    /// What the server pays, shown on the row.
    std::string_view itemReward;
    int32_t itemRewardQty = 0;
};

/// A point milestone of a period: its threshold is also its identity.
struct MilestoneReward {
    int32_t pointThreshold = 0;
    std::string itemId;
    int32_t quantity = 0;
    /// An icon of content/icons.txt; empty shows the item's own.
    std::string icon;
    bool operator==(const MilestoneReward&) const = default;
};

inline constexpr int32_t QUEST_POINTS = 10;
inline constexpr int32_t DAILY_QUEST_DIAMONDS = 1200;
inline constexpr int32_t WEEKLY_QUEST_DIAMONDS = 6000;

inline constexpr std::array<QuestDef, 12> DAILY_QUESTS{{
    {"d_login", "Login to the game", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_shrine", "Activate Shrine", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_loot", "Collect Idle Loot", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_gold_vault", "Complete Gold Vault", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_hollow", "Complete Hollow Archives", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_abyssal", "Complete Abyssal Forge", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_ostra", "Complete Ostra Sanctum", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_crucible", "Challenge The Crucible", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_upgrade", "Upgrade character stats 10 times", QuestType::Daily, 10, QUEST_POINTS, "diamond",
     DAILY_QUEST_DIAMONDS},
    {"d_arena", "Complete an Arena battle", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_summon", "Summon equipment", QuestType::Daily, 1, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
    {"d_kill", "Defeat 50 enemies", QuestType::Daily, 50, QUEST_POINTS, "diamond", DAILY_QUEST_DIAMONDS},
}};

inline constexpr std::array<QuestDef, 11> WEEKLY_QUESTS{{
    {"w_login", "Login 5 days this week", QuestType::Weekly, 5, QUEST_POINTS, "diamond", WEEKLY_QUEST_DIAMONDS},
    {"w_loot", "Collect Idle Loot 20 times", QuestType::Weekly, 20, QUEST_POINTS, "diamond", WEEKLY_QUEST_DIAMONDS},
    {"w_gold_vault", "Complete Gold Vault 15 times", QuestType::Weekly, 15, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_hollow", "Complete Hollow Archives 15 times", QuestType::Weekly, 15, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_abyssal", "Complete Abyssal Forge 15 times", QuestType::Weekly, 15, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_ostra", "Complete Ostra Sanctum 15 times", QuestType::Weekly, 15, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_crucible", "Complete Daily Crucible 5 times", QuestType::Weekly, 5, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_upgrade", "Upgrade equipment 300 times", QuestType::Weekly, 300, QUEST_POINTS, "diamond",
     WEEKLY_QUEST_DIAMONDS},
    {"w_arena", "Complete 15 Arena battles", QuestType::Weekly, 15, QUEST_POINTS, "diamond", WEEKLY_QUEST_DIAMONDS},
    {"w_summon", "Summon equipment 300 times", QuestType::Weekly, 300, QUEST_POINTS, "diamond", WEEKLY_QUEST_DIAMONDS},
    {"w_kill", "Defeat 1000 enemies", QuestType::Weekly, 1000, QUEST_POINTS, "diamond", WEEKLY_QUEST_DIAMONDS},
}};

/// The period's table.
std::span<const QuestDef> QuestsOf(QuestType type);
/// The first quest of the daily, then the weekly table with this id.
std::optional<QuestDef> FindQuest(std::string_view id);

/// The milestones a period has when its own list is empty: thresholds 20 to 100.
std::span<const MilestoneReward> DefaultMilestones(QuestType type);
/// The first of `milestones` with that threshold.
std::optional<MilestoneReward> FindMilestone(std::span<const MilestoneReward> milestones, int32_t threshold);

/// "d_ms_20", "w_ms_100".
std::string MilestoneKey(QuestType type, int32_t threshold);
/// "Daily", "Weekly"; none for anything else.
std::string_view QuestTypeName(QuestType type);
std::optional<QuestType> QuestTypeNamed(std::string_view name);

/// The game day of a moment of game time (UTC less nine hours), "yyyy-MM-dd".
std::string QuestDayKey(DateTime gameTime);
/// The Monday of that game day's week, "yyyy-MM-dd": not the ISO week key.
std::string QuestWeekKey(DateTime gameTime);
/// The Monday of the week of a day key; none for a text that is no date.
std::optional<std::string> QuestWeekKeyOfDay(std::string_view dayKey);

/// The error text of the 409 with which both claims answer a quest or milestone paid before. The settlement's own
/// upload may meet a 409 of its own (another device took the account over), which must not read as paid.
inline constexpr std::string_view QUEST_ALREADY_CLAIMED = "this quest was claimed already";

/// The body of POST "/quest/claim".
struct QuestClaimRequest {
    std::string questId;
    JSON_FIELDS(questId)
};

/// The body of POST "/quest/claim-milestone": the period by name, "Daily" or "Weekly", and the threshold.
struct QuestMilestoneClaimRequest {
    std::string type;
    int32_t threshold = 0;
    JSON_FIELDS(type, threshold)
};

/// The reply to both claims: the wallet's three absolute balances after the claim, and an item the server granted
/// besides the wallet (empty for none).
struct QuestClaimResponse {
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    std::string grantedItemId;
    int32_t grantedQuantity = 0;
    JSON_FIELDS(gold, diamond, crystal, grantedItemId, grantedQuantity)

    bool HasBalances() const { return gold && diamond && crystal; }
};

/// The reply of GET "/quest/claims": what the server paid in the record's current day and week, quests and
/// milestone keys together, and the points those quests earned.
struct QuestClaimsResponse {
    std::vector<std::string> daily;
    std::vector<std::string> weekly;
    int32_t dailyPoints = 0;
    int32_t weeklyPoints = 0;
    JSON_FIELDS(daily, weekly, dailyPoints, weeklyPoints)
};

} // namespace ostras
