#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "base/Random.h"

namespace ostras::server {

/// A player of the game server: the game's side of a sign-in account, made at its first login.
struct Player {
    /// The player code, ten digits.
    std::string uid;
    std::string userId;
    bool banned = false;
    std::string banReason;
};

std::optional<Player> FindPlayer(SQLite::Database& db, std::string_view uid);
std::optional<Player> FindPlayerOfUser(SQLite::Database& db, std::string_view userId);

/// Makes the player of an account: a player code and a first hero name that nobody has, "Zorvane#" and digits.
Player CreatePlayer(SQLite::Database& db, Random& random, std::string_view userId, DateTime now);

/// The name the player holds now.
std::string CurrentHeroName(SQLite::Database& db, std::string_view uid);

/// Whether a player other than `uid` holds or once held a name with this key.
bool NameHeldByAnother(SQLite::Database& db, std::string_view uid, std::string_view nameKey);

/// Gives the player a name; `settlement` is the rename's, empty for the first name.
void AddHeroName(SQLite::Database& db, std::string_view uid, std::string_view name, std::string_view settlement,
                 DateTime now);

} // namespace ostras::server
