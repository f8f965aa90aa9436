#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "server/http/Paths.h"

/// The game server's arena paths: each player's profile, the opponents offered and their refreshes, a battle from
/// its start to its result, quick battles, the stock's tickets and medals handed over, and the snapshot of the
/// player's build that others fight. The server is the arena's only judge: ratings, tickets, medals and battles
/// are its own rows, and nothing of them is in the save record. The refreshes and hand-overs are settlements,
/// since the one charges the stored wallet and the other takes items from the stored stock.
namespace ostras::server {

inline constexpr int32_t ARENA_START_RATING = 1000;
inline constexpr int32_t ARENA_DAILY_TICKETS = 5;
inline constexpr int32_t ARENA_FREE_REFRESHES = 3;
/// The refreshes of a game day after the free ones, by their price in diamonds.
inline constexpr std::array<int32_t, 4> ARENA_REFRESH_COSTS{50, 100, 200, 400};
inline constexpr int32_t ARENA_REFRESH_MAX = ARENA_FREE_REFRESHES + static_cast<int32_t>(ARENA_REFRESH_COSTS.size());
inline constexpr int32_t ARENA_OFFER_SIZE = 5;
/// Wins a day against one opponent that move the rating; later ones only pay medals.
inline constexpr int32_t ARENA_RATED_WIN_CAP = 3;
inline constexpr int32_t ARENA_WIN_MEDALS = 60;
inline constexpr int32_t ARENA_LOSS_MEDALS = 20;
/// What a quick battle pays, as the arena window previews it.
inline constexpr int32_t ARENA_QUICK_MEDALS = 60;
/// The most one hand-over may carry.
inline constexpr int32_t ARENA_SYNC_TICKET_CAP = 10'000;
inline constexpr int32_t ARENA_SYNC_MEDAL_CAP = 100'000'000;

/// GET "/arena/profile", "/arena/opponents"; POST "/arena/refresh", "/arena/start-battle", "/arena/submit-result",
/// "/arena/cancel-battle", "/arena/quick-battle", "/arena/sync-items", "/arena/update-snapshot".
void AddArenaPaths(PathTable& paths);

/// The player's tickets and medals: the profile's own columns plus what the stock handed over.
struct ArenaPurse {
    int64_t tickets = 0;
    int64_t medals = 0;
};
ArenaPurse ArenaPurseOf(SQLite::Database& db, std::string_view uid);
/// Adds `medals` (negative to pay) to the player's profile, making it when missing. The caller checks a payment
/// against ArenaPurseOf first.
void AddArenaMedals(SQLite::Database& db, std::string_view uid, int64_t medals, int64_t now);

/// The change of rating a battle makes, Elo-like: a win over a stronger opponent gains more than one over a
/// weaker, a win gains at least 1, and a loss never gains.
int32_t ArenaRatingDelta(int32_t rating, int32_t opponentRating, bool won);

} // namespace ostras::server
