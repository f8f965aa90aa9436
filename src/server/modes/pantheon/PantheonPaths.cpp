#include "server/modes/pantheon/PantheonPaths.h"

#include <optional>
#include <string>
#include <vector>

#include "rules/arena/Leaderboards.h"
#include "rules/modes/pantheon/PantheonRequests.h"
#include "server/arena/Rankings.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// The highest floor paid for, from the rows: an upload never moves it.
int32_t HighestPaidFloor(SQLite::Database& db, std::string_view uid) {
    std::optional<int64_t> highest = sql::OneInteger(db, "SELECT MAX(floor) FROM pantheon_clears WHERE uid = ?", uid);
    return highest ? static_cast<int32_t>(*highest) : 0;
}

std::vector<ServerReward> ServerRewardsOf(const PantheonFloorPay& floor) {
    std::vector<ServerReward> rewards;
    rewards.reserve(floor.rewards.size());
    for (const PantheonReward& reward : floor.rewards)
        rewards.push_back({.itemId = reward.itemId, .amount = reward.amount});
    return rewards;
}

Answer<ProgressResponse> Progress(Call& call) {
    ProgressResponse reply;
    if (!call.uid.empty()) {
        reply.highestCleared = HighestPaidFloor(call.db, call.uid);
        const int64_t paid =
            sql::OneInteger(call.db, "SELECT COUNT(*) FROM pantheon_clears WHERE uid = ?", call.uid).value_or(0);
        reply.hasGaps = paid < reply.highestCleared;
    }
    for (const PantheonFloorPay& floor : call.server.tables.pantheonPay.floors)
        reply.floors.push_back({.floor = floor.floor, .rewards = ServerRewardsOf(floor)});
    return reply;
}

/// A settlement. Only the floor right after the highest one paid is paid, once, from the tower's reward list; any
/// other claim (a floor paid before, one ahead of the climb, one above the tower's top) pays nothing and is answered
/// with 200, a status that says why and the server's highest floor, never refused, so that the client can follow the
/// server. The save's own number is not consulted: it may lag behind a floor paid and not yet saved.
Answer<ClearFloorResponse> ClearFloor(Call& call, const ClearFloorRequest& request) {
    const int32_t highest = HighestPaidFloor(call.db, call.uid);
    ClearFloorResponse reply{.status = {}, .highestCleared = highest, .rewards = {}};
    const PantheonFloorPay* pay = call.server.tables.pantheonPay.Find(request.floor);
    if (!pay) {
        reply.status = FLOOR_UNKNOWN;
    } else if (request.floor <= highest) {
        reply.status = FLOOR_ALREADY_CLEARED;
    } else if (request.floor != highest + 1) {
        reply.status = FLOOR_LOCKED;
    } else {
        sql::Run(call.db, "INSERT INTO pantheon_clears (uid, floor, settlement, at) VALUES (?, ?, ?, ?)", call.uid,
                 request.floor, call.settlement, call.now.UnixSeconds());
        reply.status = FLOOR_GRANTED;
        reply.highestCleared = request.floor;
        reply.rewards = ServerRewardsOf(*pay);
    }
    return reply;
}

/// Ranks players by the highest floor the server paid them; at an equal floor, the one who got there first ranks
/// higher.
constexpr const char* PANTHEON_RANKING = R"(
WITH reached AS (
    SELECT uid, MAX(floor) AS floor, MAX(at) AS at FROM pantheon_clears GROUP BY uid
)
SELECT uid, floor, ROW_NUMBER() OVER (ORDER BY floor DESC, at, uid) AS place FROM reached ORDER BY place
)";

Answer<PantheonLeaderboardResponse> PantheonLeaderboard(Call& call) {
    const Ranking board = RankPlayers(call.db, PANTHEON_RANKING, call.uid, LEADERBOARD_ROWS);
    PantheonLeaderboardResponse reply{.myRank = board.mine.place,
                                      .myFloor = call.uid.empty() ? 0 : HighestPaidFloor(call.db, call.uid)};
    for (const RankedPlayer& player : board.top) {
        PlayerFace face = FaceOf(call.db, player.uid);
        reply.leaderboard.push_back({.displayName = std::move(face.displayName),
                                     .level = face.level,
                                     .floor = static_cast<int32_t>(player.value),
                                     .actualRank = player.place,
                                     .title = std::move(face.title),
                                     .titleColor = std::move(face.titleColor)});
    }
    return reply;
}

} // namespace

void AddPantheonPaths(PathTable& paths) {
    paths.Get("/pantheon/progress", Access::Player, Progress);
    paths.Post("/pantheon/clear-floor", Access::Settlement, ClearFloor);
    paths.Get("/pantheon/leaderboard", Access::Player, PantheonLeaderboard);
}

} // namespace ostras::server
