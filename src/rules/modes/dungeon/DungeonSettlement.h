#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

/// What the game server settles for a dungeon: a finished run or a sweep, POST "/dungeon/run", and a Crucible score,
/// POST "/dungeon/submit-score", with the Crucible's best and next milestone, GET "/dungeon/best-score". The server
/// decides every ticket spent and every amount paid; the client lowers its tickets to the counts a reply reports and
/// takes its balances as they stand.
///
/// The client writes the three bodies as text, one object without spaces and with its keys in a fixed order; the
/// server reads them as the records below.
namespace ostras {

/// The ticket every dungeon accepts beside its own.
inline constexpr std::string_view UNIVERSAL_DUNGEON_TICKET_ID = "universal_dungeon_ticket";
/// The Crucible's dungeon id, and its name in a score body.
inline constexpr std::string_view CRUCIBLE_DUNGEON_ID = "crucible";
inline constexpr std::string_view CRUCIBLE_SCORE_TYPE = "Crucible";

/// The body of POST "/dungeon/run". A run ("mode" "run") names the floor played and its outcome; a sweep ("mode"
/// "sweep") names only how many runs it asks for, always of the highest floor cleared.
struct DungeonRunRequest {
    std::string dungeonId;
    std::string mode;
    int32_t floor = 0;
    bool success = false;
    /// Kills over the kill target; carried, since a run pays by its outcome alone.
    float killRatio = 0.0f;
    int32_t runs = 0;

    JSON_FIELDS(dungeonId, mode, floor, success, killRatio, runs)
};

inline constexpr std::string_view DUNGEON_RUN_MODE = "run";
inline constexpr std::string_view DUNGEON_SWEEP_MODE = "sweep";

struct GrantedItem {
    std::string itemId;
    int64_t quantity = 0;

    JSON_FIELDS(itemId, quantity)
    bool operator==(const GrantedItem&) const = default;
};

/// The reply of both modes: what was paid, the absolute balances, and both ticket counts left, always, since a count
/// the client does not get would read as 0 and take its whole stock.
struct DungeonRunResponse {
    int32_t runs = 0;
    int32_t cleared = 0;
    std::vector<GrantedItem> granted;
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;
    int64_t ticketsLeft = 0;
    int64_t universalTicketsLeft = 0;

    JSON_FIELDS(runs, cleared, granted, gold, diamond, crystal, ticketsLeft, universalTicketsLeft)
};

/// The body of POST "/dungeon/submit-score".
struct CrucibleScoreRequest {
    std::string dungeonType;
    int64_t totalDamage = 0;

    JSON_FIELDS(dungeonType, totalDamage)
};

struct CrucibleMilestone {
    int32_t idx = 0;
    int64_t damage = 0;
    int64_t diamond = 0;

    JSON_FIELDS(idx, damage, diamond)
    bool operator==(const CrucibleMilestone&) const = default;
};

/// The reply of a score: the best after it, the milestones it reached for the first time and the diamonds they pay
/// (to be added: the reply carries no balances), and the next milestone, null once all are reached.
struct CrucibleScoreResponse {
    std::string status;
    int64_t bestDamage = 0;
    int64_t previousBest = 0;
    /// The best of the game week.
    int64_t weeklyDamage = 0;
    int64_t submitted = 0;
    int64_t diamondEarned = 0;
    std::vector<CrucibleMilestone> milestones;
    std::optional<CrucibleMilestone> nextMilestone;

    JSON_FIELDS(status, bestDamage, previousBest, weeklyDamage, submitted, diamondEarned, milestones, nextMilestone)
};

struct CrucibleMilestoneDto {
    int64_t damage = 0;
    int64_t diamond = 0;

    JSON_FIELDS(damage, diamond)
    bool operator==(const CrucibleMilestoneDto&) const = default;
};

/// The reply of GET "/dungeon/best-score"; `nextMilestone` is null once all are reached.
struct CrucibleBestResponse {
    int64_t bestDamage = 0;
    std::optional<CrucibleMilestoneDto> nextMilestone;
    int32_t milestonesCleared = 0;
    int32_t milestonesTotal = 0;

    JSON_FIELDS(bestDamage, nextMilestone, milestonesCleared, milestonesTotal)
};

/// Kills over the kill target in single precision, 0 below a target of 1, with at most four decimals and no
/// trailing zeros: 37 of 100 gives "0.37", 100 of 100 "1", 1 of 3 "0.3333".
std::string KillRatioText(int32_t kills, int32_t killTarget);

/// {"dungeonId":…,"mode":"run","floor":…,"success":…,"killRatio":…}, the id escaped.
std::string DungeonRunBody(std::string_view dungeonId, int32_t floor, bool success, int32_t kills, int32_t killTarget);
/// {"dungeonId":…,"mode":"sweep","runs":…}, the id escaped.
std::string DungeonSweepBody(std::string_view dungeonId, int32_t runs);
/// {"dungeonType":"Crucible","totalDamage":…}.
std::string CrucibleScoreBody(int64_t totalDamage);

} // namespace ostras
