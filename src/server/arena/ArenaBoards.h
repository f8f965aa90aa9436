#pragma once

#include <string_view>
#include <vector>

#include "server/arena/Rankings.h"
#include "server/http/Paths.h"

/// The arena's boards on the game server: the rating board of every player with an arena profile, and a player's
/// own battle history. Both read rows that the arena's battles write and change nothing.
namespace ostras::server {

/// The rating board: profiles by rating and, at an equal rating, by player code, so that a place never wavers
/// between calls. Both read the board's index, so that neither ranks every player.
/// The first `rows` places, with their ratings.
std::vector<RankedPlayer> ArenaTop(SQLite::Database& db, int32_t rows);
/// The player's place and rating; place 0 without a profile.
RankedPlayer ArenaPlaceOf(SQLite::Database& db, std::string_view uid);

/// The most battles the history lists.
inline constexpr int ARENA_HISTORY_ROWS = 20;

/// GET "/arena/leaderboard" (the top places with the caller's own) and "/arena/history" (the caller's closed
/// battles, newest first).
void AddArenaBoardPaths(PathTable& paths);

} // namespace ostras::server
