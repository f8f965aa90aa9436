#pragma once

#include "server/arena/Rankings.h"
#include "server/http/Paths.h"

/// The arena's boards on the game server: the rating board of every player with an arena profile, and a player's
/// own battle history. Both read rows that the arena's battles write and change nothing.
namespace ostras::server {

/// Ranks profiles by rating; at an equal rating, by player code, so that a place never wavers between calls.
/// A query for RankPlayers.
extern const char* const ARENA_RANKING;

/// The most battles the history lists.
inline constexpr int ARENA_HISTORY_ROWS = 20;

/// GET "/arena/leaderboard" (the top places with the caller's own) and "/arena/history" (the caller's closed
/// battles, newest first).
void AddArenaBoardPaths(PathTable& paths);

} // namespace ostras::server
