/*
 * Keeps the players table and the history of hero names. CreatePlayer first settles a free uid and
 * inserts the player, then looks for a free name and records it through AddHeroName. Names are
 * only ever added here, so the newest row is the current name and the older rows keep former names
 * taken.
 */
#include "server/frame/Players.h"

#include <algorithm>

#include <fmt/format.h>

#include "rules/frame/HeroName.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr std::string_view FIRST_NAME = "Zorvane#";

// Both finders share this, so their SELECT lists must keep the same column order. Only the first
// row is read.
std::optional<Player> ReadPlayer(SQLite::Statement& query) {
    if (!query.executeStep()) return std::nullopt;
    return Player{.uid = query.getColumn(0).getString(),
                  .userId = query.getColumn(1).getString(),
                  .banned = query.getColumn(2).getInt() != 0,
                  .banReason = query.getColumn(3).getString()};
}

std::string Digits(Random& random, int count) {
    std::string digits;
    // The first digit is drawn from 1 upwards, so a code never starts with 0 and keeps its full
    // length as a number.
    digits += static_cast<char>('0' + random.Int(1, 10));
    while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + random.Int(0, 10));
    return digits;
}

} // namespace

std::optional<Player> FindPlayer(SQLite::Database& db, std::string_view uid) {
    SQLite::Statement query = sql::Query(db, "SELECT uid, user_id, banned, ban_reason FROM players WHERE uid = ?", uid);
    return ReadPlayer(query);
}

std::optional<Player> FindPlayerOfUser(SQLite::Database& db, std::string_view userId) {
    SQLite::Statement query =
        sql::Query(db, "SELECT uid, user_id, banned, ban_reason FROM players WHERE user_id = ?", userId);
    return ReadPlayer(query);
}

Player CreatePlayer(SQLite::Database& db, Random& random, std::string_view userId, DateTime now) {
    Player player{.userId = std::string(userId)};
    do {
        player.uid = Digits(random, 10);
    } while (FindPlayer(db, player.uid));
    sql::Run(db, "INSERT INTO players (uid, user_id, created_at) VALUES (?, ?, ?)", player.uid, userId,
             now.UnixSeconds());

    // Four digits while they last, then more; the name stays within the longest a player may choose.
    std::string name;
    for (int attempt = 0;; ++attempt) {
        // Attempts 0 to 19 use four digits, 20 to 39 five, and so on, until the name reaches
        // MAX_NAME_LENGTH.
        int digits = std::min(4 + attempt / 20, MAX_NAME_LENGTH - static_cast<int>(FIRST_NAME.size()));
        name = fmt::format("{}{}", FIRST_NAME, Digits(random, digits));
        // The comparison is on the key and not the spelling, as for names that players choose.
        if (!NameHeldByAnother(db, player.uid, HeroNameKey(name))) break;
    }
    AddHeroName(db, player.uid, name, "", now);
    return player;
}

std::string CurrentHeroName(SQLite::Database& db, std::string_view uid) {
    // The row with the highest id is the latest name. A player without a name row gives an empty
    // string.
    return sql::OneText(db, "SELECT name FROM hero_names WHERE uid = ? ORDER BY id DESC LIMIT 1", uid).value_or("");
}

bool NameHeldByAnother(SQLite::Database& db, std::string_view uid, std::string_view nameKey) {
    return sql::OneInteger(db, "SELECT 1 FROM hero_names WHERE name_key = ? AND uid <> ? LIMIT 1", nameKey, uid)
        .has_value();
}

void AddHeroName(SQLite::Database& db, std::string_view uid, std::string_view name, std::string_view settlement,
                 DateTime now) {
    // An empty optional stores NULL, which sets a first name apart from a rename that carries a
    // settlement.
    std::optional<std::string> tag;
    if (!settlement.empty()) tag = std::string(settlement);
    sql::Run(db, "INSERT INTO hero_names (uid, name, name_key, settlement, at) VALUES (?, ?, ?, ?, ?)", uid, name,
             HeroNameKey(name), tag, now.UnixSeconds());
}

} // namespace ostras::server
