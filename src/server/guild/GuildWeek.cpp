#include "server/guild/GuildWeek.h"

#include <algorithm>

#include "base/Numbers.h"
#include "rules/guild/GuildRecords.h"
#include "rules/liveops/Quests.h"
#include "rules/shop/ShopTable.h"
#include "server/store/Sql.h"

namespace ostras::server {

std::string GuildWeekOf(DateTime utc) {
    return QuestWeekKey(GameTimeOf(utc));
}

std::string GuildDayOf(DateTime utc) {
    return QuestDayKey(GameTimeOf(utc));
}

std::string GuildWeekEndOf(DateTime utc) {
    // The week's Monday in game time is 09:00 UTC of that date; the next Monday ends it.
    const std::optional<DateTime> monday = DateTime::ParseIso8601(GuildWeekOf(utc));
    if (!monday) return {};
    return monday->AddDays(7).AddSeconds(9.0 * 3600.0).ToIso8601();
}

Refusal GuildRefusal(int status, std::string_view code) {
    return Refusal::WithBody(status, GuildErrorResponse{.error = std::string(code)});
}

std::optional<GuildMembership> CallerMembership(Call& call, std::optional<Refusal>& refusal) {
    std::optional<GuildMembership> membership = call.uid.empty() ? std::nullopt : MembershipOf(call.db, call.uid);
    if (!membership) refusal = GuildRefusal(403, "not_in_guild");
    return membership;
}

void AddGuildExp(SQLite::Database& db, std::string_view guildId, int64_t exp, const GuildRules& rules) {
    if (exp <= 0) return;
    SQLite::Statement row = sql::Query(db, "SELECT level, exp FROM guilds WHERE id = ?", guildId);
    if (!row.executeStep()) return;
    const int32_t level = row.getColumn(0).getInt();
    const int64_t before = row.getColumn(1).getInt64();
    const int64_t after = SaturatingAdd(before, exp);
    const int64_t per = std::max(rules.expPerLevel, 1);
    // A house guild may open above the level its experience alone would give: each threshold crossed adds one.
    const int64_t raised =
        std::min<int64_t>(SaturatingAdd(int64_t{level}, after / per - before / per), std::max(rules.maxLevel, level));
    sql::Run(db, "UPDATE guilds SET exp = ?, level = ? WHERE id = ?", after, raised, guildId);
}

int32_t GuildMemberCap(const GuildRules& rules, int32_t level, bool alwaysRoom, int32_t members) {
    const int32_t cap = rules.MemberCapAt(level);
    return alwaysRoom ? std::max(cap, SaturatingAdd(members, 1)) : cap;
}

} // namespace ostras::server
