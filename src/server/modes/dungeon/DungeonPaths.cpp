/*
 * Settles ticketed dungeon runs and crucible scores, and serves the crucible's best score and
 * leaderboard. Progress is read from rows booked here (dungeon_runs, crucible_scores,
 * crucible_milestones), while balances and tickets come from the stored record. SettleRun builds
 * an unpaid reply from the record, then SpendTickets and PayFloor change that reply, and KeepRun
 * books the result that the next ClearedFloor reads. SubmitScore books the score and the
 * milestones it reaches, which BestScore and Leaderboard read later.
 */
#include "server/modes/dungeon/DungeonPaths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/JsonValue.h"
#include "base/Numbers.h"
#include "rules/liveops/Quests.h"
#include "server/arena/Rankings.h"
#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

using RunResponse = DungeonRunResponse;
using ScoreResponse = CrucibleScoreResponse;
using BestResponse = CrucibleBestResponse;
using LeaderboardResponse = CrucibleLeaderboardResponse;

/// The stored record, as the settlement's own upload has just left it; an empty one for a player without.
json::Value StoredDungeonRecord(Call& call) {
    return StoredSaveValue(call.db, call.uid);
}

// An empty ticket id holds nothing, and a negative count reads as 0, so the two kinds can be added
// up without one lowering the other.
int64_t HeldTickets(const json::Value& record, std::string_view itemId) {
    return itemId.empty() ? 0 : std::max<int64_t>(StoredItemCount(record, itemId), 0);
}

int32_t ClearedFloor(Call& call, std::string_view dungeonId) {
    // Lost runs and sweeps are booked with a cleared floor of 0, so the maximum comes from won
    // runs alone. Without rows it is null and reads as 0.
    std::optional<int64_t> cleared = sql::OneInteger(
        call.db, "SELECT MAX(cleared_floor) FROM dungeon_runs WHERE uid = ? AND dungeon_id = ?", call.uid, dungeonId);
    return SaturateCast<int32_t>(cleared.value_or(0));
}

/// The record's balances and both ticket counts, before anything is paid.
RunResponse Unpaid(const json::Value& record, int64_t own, int64_t universal, int32_t cleared) {
    auto balance = [&record](std::string_view name) {
        return std::max<int64_t>(record[name].AsInt64().value_or(0), 0);
    };
    return RunResponse{.runs = 0,
                       .cleared = cleared,
                       .granted = {},
                       .gold = balance("gold"),
                       .diamond = balance("diamond"),
                       .crystal = balance("crystal"),
                       .ticketsLeft = own,
                       .universalTicketsLeft = universal};
}

/// Pays `runs` times the floor's rewards: currency onto the balances, every reward into `granted`.
void PayFloor(RunResponse& reply, const DungeonSO& dungeon, int32_t floor, int32_t runs) {
    // Floor 0 is a normal case: it is what losing on floor 1 pays, which is nothing.
    if (floor < 1 || runs < 1) return;
    for (const DungeonReward& reward : dungeon.rewards) {
        // With 50 of an item on this floor, 3 runs pay 150 in one entry.
        const int64_t amount = SaturatingMul(reward.GetAmount(floor), int64_t{runs});
        if (reward.itemId.empty() || amount <= 0) continue;
        if (reward.itemId == "gold") reply.gold = SaturatingAdd(reply.gold, amount);
        if (reward.itemId == "diamond") reply.diamond = SaturatingAdd(reply.diamond, amount);
        if (reward.itemId == "crystal") reply.crystal = SaturatingAdd(reply.crystal, amount);
        // Currency is listed here as well as added to its balance, so the two show the same
        // payment and must not be added together.
        reply.granted.push_back({.itemId = reward.itemId, .quantity = amount});
    }
}

/// Takes `count` tickets, the dungeon's own first, then universal ones.
void SpendTickets(RunResponse& reply, int64_t count) {
    // With 2 own and 5 universal tickets, a count of 3 leaves 0 own and 4 universal. The count
    // must not exceed the two together, or the universal count would fall below zero; both callers
    // make sure of that first.
    const int64_t own = std::min(reply.ticketsLeft, count);
    reply.ticketsLeft -= own;
    reply.universalTicketsLeft -= count - own;
}

// The paid floor and the cleared floor are kept apart because they differ: a lost run on floor 5
// is booked as paid 4 and cleared 0, a sweep of floor 4 as paid 4 and cleared 0.
void KeepRun(Call& call, std::string_view dungeonId, std::string_view mode, int32_t runs, int32_t paidFloor,
             int32_t clearedFloor) {
    sql::Run(call.db,
             "INSERT INTO dungeon_runs (uid, dungeon_id, mode, runs, paid_floor, cleared_floor, settlement, at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             call.uid, dungeonId, mode, runs, paidFloor, clearedFloor, call.settlement, call.now.UnixSeconds());
}

/// A settlement. A run spends its ticket whatever its outcome: a won run pays its floor and clears it, a lost one
/// pays the floor below. Only the floors up to the one after the highest cleared can be played, and none past the
/// last. A sweep pays the highest cleared floor once for each run the tickets of both kinds allow.
Answer<RunResponse> SettleRun(Call& call, const DungeonRunRequest& request) {
    const DungeonSO* dungeon = call.server.tables.dungeonPay.Find(request.dungeonId);
    // Crucible dungeons are settled by their score instead, and a dungeon without a ticket item
    // has nothing to spend.
    if (!dungeon || dungeon->dungeonType == DungeonType::Crucible || dungeon->ticketItemId.empty())
        return Refusal::Error(400, "No such dungeon");
    const json::Value record = StoredDungeonRecord(call);
    const int64_t own = HeldTickets(record, dungeon->ticketItemId);
    const int64_t universal = HeldTickets(record, UNIVERSAL_DUNGEON_TICKET_ID);
    const int32_t cleared = ClearedFloor(call, dungeon->dungeonId);
    // At least 1, as the sweep divides by it.
    const int64_t cost = std::max(dungeon->ticketCost, 1);
    RunResponse reply = Unpaid(record, own, universal, cleared);

    if (request.mode == DUNGEON_SWEEP_MODE) {
        if (request.runs < 1) return Refusal::Error(400, "runs: at least 1");
        // Tickets of both kinds are pooled: at a cost of 2, 3 own and 2 universal allow 2 runs,
        // even if 10 were asked for. With no floor cleared there is nothing to sweep and the count
        // is 0.
        reply.runs = cleared < 1 ? 0 : SaturateCast<int32_t>(std::min<int64_t>(request.runs, (own + universal) / cost));
        // A sweep that comes to no runs is answered with the unchanged balances and books no row.
        if (reply.runs == 0) return reply;
        SpendTickets(reply, reply.runs * cost);
        PayFloor(reply, *dungeon, cleared, reply.runs);
        KeepRun(call, dungeon->dungeonId, DUNGEON_SWEEP_MODE, reply.runs, cleared, 0);
        return reply;
    }
    if (request.mode != DUNGEON_RUN_MODE) return Refusal::Error(400, "mode: expected \"run\" or \"sweep\"");
    // A maxFloor of 0 or less sets no upper limit.
    if (request.floor < 1 || (dungeon->maxFloor > 0 && request.floor > dungeon->maxFloor))
        return Refusal::Error(400, "No such floor");
    // With floor 4 cleared, floors 1 to 5 can be played and floor 6 is refused.
    if (request.floor > cleared + 1) return Refusal::Error(400, "The floor before it is not cleared");
    if (own + universal < cost) return Refusal::Error(400, "No ticket");

    reply.runs = 1;
    SpendTickets(reply, cost);
    // Losing on floor 5 pays the rewards of floor 4.
    const int32_t paidFloor = request.success ? request.floor : request.floor - 1;
    PayFloor(reply, *dungeon, paidFloor, 1);
    // Winning a lower floor again must not bring the highest one down.
    reply.cleared = request.success ? std::max(cleared, request.floor) : cleared;
    KeepRun(call, dungeon->dungeonId, DUNGEON_RUN_MODE, 1, std::max(paidFloor, 0), request.success ? request.floor : 0);
    return reply;
}

int64_t BestDamage(Call& call) {
    return sql::OneInteger(call.db, "SELECT COALESCE(MAX(damage), 0) FROM crucible_scores WHERE uid = ?", call.uid)
        .value_or(0);
}

// The row carries no week, so a milestone pays once per player and not anew each week.
bool MilestoneHeld(Call& call, int32_t idx) {
    return sql::OneInteger(call.db, "SELECT 1 FROM crucible_milestones WHERE uid = ? AND idx = ?", call.uid, idx)
        .has_value();
}

/// The first milestone not yet paid; none once all are.
std::optional<CrucibleMilestone> NextMilestone(Call& call) {
    // "First" means the order of CRUCIBLE_MILESTONES, not the size of the damage.
    for (const CrucibleMilestone& milestone : CRUCIBLE_MILESTONES)
        if (!MilestoneHeld(call, milestone.idx)) return milestone;
    return std::nullopt;
}

/// The game week of the call, as the quests count it.
std::string GameWeekKey(const Call& call) {
    // The nine hours are taken off before the week is worked out, so the week turns at 09:00 UTC.
    return QuestWeekKey(call.now.AddTicks(-9 * 3600 * DateTime::TICKS_PER_SECOND));
}

/// A settlement: keeps the score and pays each milestone it reaches that was not paid before.
Answer<ScoreResponse> SubmitScore(Call& call, const CrucibleScoreRequest& request) {
    if (request.dungeonType != CRUCIBLE_SCORE_TYPE) return Refusal::Error(400, "dungeonType: expected \"Crucible\"");
    if (request.totalDamage < 0) return Refusal::Error(400, "totalDamage: not below 0");
    // The previous best is read before the score is inserted, or the new score would count as its
    // own predecessor.
    ScoreResponse reply{.status = "ok", .previousBest = BestDamage(call), .submitted = request.totalDamage};
    const std::string week = GameWeekKey(call);
    sql::Run(call.db, "INSERT INTO crucible_scores (uid, damage, week_key, settlement, at) VALUES (?, ?, ?, ?, ?)",
             call.uid, request.totalDamage, week, call.settlement, call.now.UnixSeconds());
    reply.bestDamage = std::max(reply.previousBest, request.totalDamage);
    // The week's figure is its highest single score, not a sum. The query follows the insert, so
    // it takes in the score just sent.
    reply.weeklyDamage = sql::OneInteger(call.db,
                                         "SELECT COALESCE(MAX(damage), 0) FROM crucible_scores WHERE uid = ? AND "
                                         "week_key = ?",
                                         call.uid, week)
                             .value_or(0);
    for (const CrucibleMilestone& milestone : CRUCIBLE_MILESTONES) {
        // Only this submission's damage is compared, and the loop runs on after a hit, so one high
        // score can pay several milestones at once.
        if (milestone.damage > request.totalDamage || MilestoneHeld(call, milestone.idx)) continue;
        sql::Run(call.db, "INSERT INTO crucible_milestones (uid, idx, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
                 milestone.idx, call.settlement, call.now.UnixSeconds());
        reply.milestones.push_back(milestone);
        reply.diamondEarned = SaturatingAdd(reply.diamondEarned, milestone.diamond);
    }
    // Asked after the inserts, so the milestones just paid are passed over.
    reply.nextMilestone = NextMilestone(call);
    return reply;
}

Answer<BestResponse> BestScore(Call& call) {
    BestResponse reply{.milestonesTotal = static_cast<int32_t>(CRUCIBLE_MILESTONES.size())};
    // Without a player no table is read; the reply shows the first milestone as the next goal.
    if (call.uid.empty()) {
        reply.nextMilestone = CrucibleMilestoneDto{CRUCIBLE_MILESTONES[0].damage, CRUCIBLE_MILESTONES[0].diamond};
        return reply;
    }
    reply.bestDamage = BestDamage(call);
    reply.milestonesCleared = SaturateCast<int32_t>(
        sql::OneInteger(call.db, "SELECT COUNT(*) FROM crucible_milestones WHERE uid = ?", call.uid).value_or(0));
    // Once all milestones are held, the next one stays unset.
    if (std::optional<CrucibleMilestone> next = NextMilestone(call))
        reply.nextMilestone = CrucibleMilestoneDto{.damage = next->damage, .diamond = next->diamond};
    return reply;
}

} // namespace

// A player stands by the best score above 0, and equal scores go by the id of the row that first
// reached it. If two players have 500, one in row 12 and the other in row 15, the first is placed
// ahead. ROW_NUMBER gives them separate places, so no place is shared. Repeating one's own best
// later does not change the order, as MIN takes the earliest row.
const char* const CRUCIBLE_RANKING = R"(
WITH best AS (
    SELECT uid, MAX(damage) AS damage FROM crucible_scores WHERE damage > 0 GROUP BY uid
), reached AS (
    SELECT best.uid, best.damage, MIN(s.id) AS first
    FROM best JOIN crucible_scores AS s ON s.uid = best.uid AND s.damage = best.damage
    GROUP BY best.uid
)
SELECT uid, damage, ROW_NUMBER() OVER (ORDER BY damage DESC, first) AS place FROM reached ORDER BY place
)";

namespace {

Answer<LeaderboardResponse> Leaderboard(Call& call) {
    const Ranking board = RankPlayers(call.db, CRUCIBLE_RANKING, call.uid, LEADERBOARD_ROWS);
    // The caller's place and best are taken from the ranking's own entry for the caller, not
    // searched for among the top rows.
    LeaderboardResponse reply{.myRank = board.mine.place, .myBest = board.mine.value};
    for (const RankedPlayer& player : board.top) {
        PlayerFace face = FaceOf(call.db, player.uid);
        reply.leaderboard.push_back({.displayName = std::move(face.displayName),
                                     .level = face.level,
                                     .bestDamage = player.value,
                                     .actualRank = player.place,
                                     .title = std::move(face.title)});
    }
    return reply;
}

} // namespace

// The paths that book rows are settlements, as each row stores the settlement's id; the two
// reading paths need only a player.
void AddDungeonPaths(PathTable& paths) {
    paths.Post("/dungeon/run", Access::Settlement, SettleRun);
    paths.Post("/dungeon/submit-score", Access::Settlement, SubmitScore);
    paths.Get("/dungeon/best-score", Access::Player, BestScore);
    paths.Get("/dungeon/leaderboard", Access::Player, Leaderboard);
}

} // namespace ostras::server
