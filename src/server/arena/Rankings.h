#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

/// What the server's leaderboards share: players ranked by one value from their rows, and how a row shows a player.
namespace ostras::server {

/// A player's place on a board, from 1, with the value ranked.
struct RankedPlayer {
    std::string uid;
    int64_t value = 0;
    int32_t place = 0;
};

/// A board's rows: the first `rows` places, and the place of `uid` wherever it is (0 when unranked). `ranking` is a
/// query without parameters giving uid, value and place, in order of place.
struct Ranking {
    std::vector<RankedPlayer> top;
    RankedPlayer mine;
};
Ranking RankPlayers(SQLite::Database& db, const char* ranking, std::string_view uid, int32_t rows);

/// The rows of a query giving uid and value in order of place, placed from 1: a board whose order an index keeps.
std::vector<RankedPlayer> PlacedInOrder(SQLite::Statement& query);

/// How a player shows on a board: the name they hold, and the level and title of their stored record, with the
/// title's colour when it is one of the server's titles (hex digits without "#"; empty for any other).
struct PlayerFace {
    std::string displayName;
    int32_t level = 1;
    std::string title;
    std::string titleColor;
};
PlayerFace FaceOf(SQLite::Database& db, std::string_view uid);

/// The most rows a leaderboard lists.
inline constexpr int32_t LEADERBOARD_ROWS = 100;

} // namespace ostras::server
