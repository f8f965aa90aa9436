/*
 * Reads a player's one guild_members row by uid and returns it as a value; an empty optional means
 * that the player is in no guild, which callers test before using the rest.
 */
#include "server/guild/GuildMembership.h"

#include "server/store/Sql.h"

namespace ostras::server {

std::optional<GuildMembership> MembershipOf(SQLite::Database& db, std::string_view uid) {
    SQLite::Statement row =
        sql::Query(db, "SELECT guild_id, rank, contribution, joined_at FROM guild_members WHERE uid = ?", uid);
    if (!row.executeStep()) return std::nullopt;
    return GuildMembership{.guildId = row.getColumn(0).getString(),
                           .rank = row.getColumn(1).getInt(),
                           .contribution = row.getColumn(2).getInt64(),
                           .joinedAt = row.getColumn(3).getInt64()};
}

} // namespace ostras::server
