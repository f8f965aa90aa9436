#include "server/arena/ArenaBoards.h"

#include "base/Numbers.h"
#include "rules/arena/ArenaRecords.h"
#include "server/store/Sql.h"

namespace ostras::server {

const char* const ARENA_RANKING = R"(
SELECT uid, rating, ROW_NUMBER() OVER (ORDER BY rating DESC, uid) AS place FROM arena_profiles ORDER BY place
)";

namespace {

Answer<ArenaLeaderboardList> ArenaLeaderboard(Call& call) {
    const Ranking board = RankPlayers(call.db, ARENA_RANKING, call.uid, LEADERBOARD_ROWS);
    ArenaLeaderboardList reply{.myRank = board.mine.place};
    for (const RankedPlayer& player : board.top) {
        PlayerFace face = FaceOf(call.db, player.uid);
        reply.leaderboard.push_back({.displayName = std::move(face.displayName),
                                     .level = face.level,
                                     .rating = SaturateCast<int32_t>(player.value),
                                     .actualRank = player.place,
                                     .title = std::move(face.title),
                                     .titleColor = std::move(face.titleColor)});
    }
    return reply;
}

/// Closed battles only: an open one has no outcome yet. Quick battles are battles too, and listed.
Answer<ArenaHistoryList> ArenaHistory(Call& call) {
    ArenaHistoryList reply{.history = std::vector<ArenaHistoryEntry>{}};
    if (call.uid.empty()) return reply;
    SQLite::Statement rows = sql::Query(call.db,
                                        "SELECT opponent_name, state, player_damage, opponent_damage, rating_before, "
                                        "rating_after, rating_delta, reward_medals, COALESCE(closed_at, started_at) "
                                        "FROM arena_battles WHERE uid = ? AND state <> 'open' "
                                        "ORDER BY started_at DESC, rowid DESC LIMIT ?",
                                        call.uid, ARENA_HISTORY_ROWS);
    while (rows.executeStep()) {
        reply.history->push_back(
            {.opponent_name = rows.getColumn(0).getString(),
             .result = rows.getColumn(1).getString(),
             .player_damage = rows.getColumn(2).getInt64(),
             .opponent_damage = rows.getColumn(3).getInt64(),
             .rating_before = SaturateCast<int32_t>(rows.getColumn(4).getInt64()),
             .rating_after = SaturateCast<int32_t>(rows.getColumn(5).getInt64()),
             .rating_delta = SaturateCast<int32_t>(rows.getColumn(6).getInt64()),
             .reward_medals = SaturateCast<int32_t>(rows.getColumn(7).getInt64()),
             .created_at = DateTime::FromUnixSeconds(rows.getColumn(8).getInt64()).ToIso8601()});
    }
    return reply;
}

} // namespace

void AddArenaBoardPaths(PathTable& paths) {
    paths.Get("/arena/leaderboard", Access::Player, ArenaLeaderboard);
    paths.Get("/arena/history", Access::Player, ArenaHistory);
}

} // namespace ostras::server
