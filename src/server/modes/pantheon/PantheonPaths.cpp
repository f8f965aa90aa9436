#include "server/modes/pantheon/PantheonPaths.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/Numbers.h"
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

// The board ranks players by the highest floor the server paid them; at an equal floor, the one who got there first
// ranks higher. A player's row on it is the row of their highest floor, and the index in that order lets both the
// top and a place be read without ranking everyone.
constexpr const char* HIGHEST_ROW =
    "NOT EXISTS (SELECT 1 FROM pantheon_clears AS h WHERE h.uid = c.uid AND h.floor > c.floor)";

std::vector<RankedPlayer> PantheonTop(SQLite::Database& db, int32_t rows) {
    const std::string text = fmt::format(
        "SELECT c.uid, c.floor FROM pantheon_clears AS c WHERE {} ORDER BY c.floor DESC, c.at, c.uid LIMIT ?",
        HIGHEST_ROW);
    SQLite::Statement query = sql::Query(db, text.c_str(), rows);
    return PlacedInOrder(query);
}

/// 0 for a player with no floor paid.
int32_t PantheonPlaceOf(SQLite::Database& db, std::string_view uid) {
    SQLite::Statement best =
        sql::Query(db, "SELECT floor, at FROM pantheon_clears WHERE uid = ? ORDER BY floor DESC LIMIT 1", uid);
    if (!best.executeStep()) return 0;
    const int64_t floor = best.getColumn(0).getInt64();
    const int64_t at = best.getColumn(1).getInt64();
    const std::string text = fmt::format(
        "SELECT COUNT(*) FROM pantheon_clears AS c WHERE c.floor >= ?1 AND (c.floor > ?1 OR c.at < ?2 OR "
        "(c.at = ?2 AND c.uid < ?3)) AND {}",
        HIGHEST_ROW);
    return SaturateCast<int32_t>(sql::OneInteger(db, text.c_str(), floor, at, uid).value_or(0) + 1);
}

Answer<PantheonLeaderboardResponse> PantheonLeaderboard(Call& call) {
    PantheonLeaderboardResponse reply;
    if (!call.uid.empty()) {
        reply.myRank = PantheonPlaceOf(call.db, call.uid);
        reply.myFloor = HighestPaidFloor(call.db, call.uid);
    }
    for (const RankedPlayer& player : PantheonTop(call.db, LEADERBOARD_ROWS)) {
        PlayerFace face = FaceOf(call.db, player.uid);
        reply.leaderboard.push_back({.displayName = std::move(face.displayName),
                                     .level = face.level,
                                     .floor = SaturateCast<int32_t>(player.value),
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
