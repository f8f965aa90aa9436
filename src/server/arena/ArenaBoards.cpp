/*
 * Reads the arena's standings and a player's past battles, and serves both as GET paths. ArenaTop
 * lists the best players and ArenaPlaceOf finds one player's place without reading the list; the
 * two must order players alike, or the leaderboard would contradict the rank shown beside it.
 */
#include "server/arena/ArenaBoards.h"

#include "base/Numbers.h"
#include "rules/arena/ArenaRecords.h"
#include "server/store/Sql.h"

namespace ostras::server {

// The uid breaks ties, which makes the order total: equal ratings keep the same places from one
// request to the next.
std::vector<RankedPlayer> ArenaTop(SQLite::Database& db, int32_t rows) {
    SQLite::Statement query =
        sql::Query(db, "SELECT uid, rating FROM arena_profiles ORDER BY rating DESC, uid LIMIT ?", rows);
    return PlacedInOrder(query);
}

RankedPlayer ArenaPlaceOf(SQLite::Database& db, std::string_view uid) {
    RankedPlayer mine{.uid = std::string(uid)};
    std::optional<int64_t> rating = sql::OneInteger(db, "SELECT rating FROM arena_profiles WHERE uid = ?", uid);
    // A player with no arena profile comes back with the uid alone, the value and place left at
    // their defaults.
    if (!rating) return mine;
    mine.value = *rating;
    const int64_t above =
        sql::OneInteger(db, "SELECT COUNT(*) FROM arena_profiles WHERE rating > ?", *rating).value_or(0);
    const int64_t level =
        sql::OneInteger(db, "SELECT COUNT(*) FROM arena_profiles WHERE rating = ? AND uid < ?", *rating, uid)
            .value_or(0);
    // Counts those ahead in ArenaTop's order, higher ratings first and then equal ratings with a
    // smaller uid. With A at 1500 and B and C at 1400, C has one above and one level, so its place
    // is 3.
    mine.place = SaturateCast<int32_t>(above + level + 1);
    return mine;
}

namespace {

Answer<ArenaLeaderboardList> ArenaLeaderboard(Call& call) {
    // Access::Player also lets in accounts that have no player yet; they see the list with rank 0.
    ArenaLeaderboardList reply{.myRank = call.uid.empty() ? 0 : ArenaPlaceOf(call.db, call.uid).place};
    for (const RankedPlayer& player : ArenaTop(call.db, LEADERBOARD_ROWS)) {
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
    // The list is set even when there is nothing to show, so a caller without a player gets an
    // empty history rather than none.
    ArenaHistoryList reply{.history = std::vector<ArenaHistoryEntry>{}};
    if (call.uid.empty()) return reply;
    // Start times are whole seconds, so rowid settles which of two battles begun in the same
    // second is newer. A battle without a closing time shows its start instead.
    SQLite::Statement rows = sql::Query(call.db,
                                        "SELECT opponent_name, state, player_damage, opponent_damage, rating_before, "
                                        "rating_after, rating_delta, reward_medals, COALESCE(closed_at, started_at) "
                                        "FROM arena_battles WHERE uid = ? AND state <> 'open' "
                                        "ORDER BY started_at DESC, rowid DESC LIMIT ?",
                                        call.uid, ARENA_HISTORY_ROWS);
    while (rows.executeStep()) {
        reply.history->push_back({.opponent_name = rows.getColumn(0).getString(),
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
