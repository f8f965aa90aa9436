#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "base/JsonValue.h"
#include "rules/guild/GuildTables.h"
#include "server/http/Paths.h"

/// The game server's guild paths: the player's guild and the browse list, founding (a settlement, since it pays
/// from the stored wallet), join requests and their answers, leaving, the daily check-in, the notice, and the
/// master's hand on ranks and members. Every rule is the server's: the client only shows what it is told. The
/// guild lives in its own rows, none of it in the save record; one guild per player is the member table's key,
/// and the store's trigger keeps one master in a guild whoever leaves it, and disbands a player guild left empty.
namespace ostras::server {

/// GET "/guild/state", "/guild/list", "/guild/requests"; POST "/guild/create", "/guild/request-join",
/// "/guild/cancel-join", "/guild/auto-approve", "/guild/leave", "/guild/checkin", "/guild/notice",
/// "/guild/request/accept", "/guild/request/reject", "/guild/member/promote", "/guild/member/demote",
/// "/guild/member/transfer", "/guild/member/kick".
void AddGuildPaths(PathTable& paths);

/// Opens the house guilds of the table, inside the caller's transaction: a house guild missing is made, one
/// already open takes the table's icon, notice and admission again and keeps its members and growth. Running it
/// twice changes nothing.
void SeedHouseGuilds(SQLite::Database& db, const GuildTables& tables, DateTime now);

/// The id a house guild is kept under, from its name: "House Wayfarers" is "house-wayfarers".
std::string HouseGuildId(std::string_view name);

/// The hero level of a stored record (a document of StoredSaveValue): 1 for a record without one.
int32_t StoredHeroLevel(const json::Value& record);

/// The guild's members, highest rank first and then by who joined first, numbered from 1, with the names and
/// levels they hold now; their boss damage is left at "0" for the boss board to fill.
std::vector<GuildMemberInfo> GuildRoster(SQLite::Database& db, std::string_view guildId);

/// Adds experience to a guild and raises its level as far as the experience reaches, up to the highest.
void AddGuildExp(SQLite::Database& db, const GuildRules& rules, std::string_view guildId, int64_t exp);

/// The next turn of the game week after `now`: Monday 09:00 UTC, when the guild's week starts again.
DateTime NextGuildWeek(DateTime now);

} // namespace ostras::server
