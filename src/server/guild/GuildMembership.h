#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

/// A player's place in a guild as the store holds it, which every guild path checks before it acts.
namespace ostras::server {

struct GuildMembership {
    std::string guildId;
    /// 0 member, 1 elder, 2 master.
    int32_t rank = 0;
    /// The member's contribution points in this guild.
    int64_t contribution = 0;
    /// Unix seconds.
    int64_t joinedAt = 0;
};

/// The player's membership; none while guildless.
std::optional<GuildMembership> MembershipOf(SQLite::Database& db, std::string_view uid);

} // namespace ostras::server
