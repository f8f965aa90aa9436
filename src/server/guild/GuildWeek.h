#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "base/DateTime.h"
#include "rules/guild/GuildTables.h"
#include "server/guild/GuildMembership.h"
#include "server/http/Paths.h"

/// What the guild's weekly play shares on the server: the game day and week its attempts, claims and treasury
/// count in, the refusals with the codes the guild window reads, and the guild's growth.
namespace ostras::server {

/// The game week of a moment, as the Monday of its game day ("2026-03-02").
std::string GuildWeekOf(DateTime utc);
/// The game day of a moment ("2026-03-02"), which turns at 09:00 UTC.
std::string GuildDayOf(DateTime utc);

/// A refusal whose body is a GuildErrorResponse with that code.
Refusal GuildRefusal(int status, std::string_view code);

/// The caller's membership; none, with the "not_in_guild" refusal filled in, for a player without a guild.
std::optional<GuildMembership> CallerMembership(Call& call, std::optional<Refusal>& refusal);

/// The member limit of a guild now: its level's, or for a house guild that always has room, one more than it holds.
int32_t GuildMemberCap(const GuildRules& rules, int32_t level, bool alwaysRoom, int32_t members);

} // namespace ostras::server
