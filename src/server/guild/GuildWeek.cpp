/*
 * Turns a UTC moment into the keys of its game week and day, and gives guild handlers a shared
 * refusal, membership lookup and member limit.
 */
#include "server/guild/GuildWeek.h"

#include <algorithm>

#include "base/Numbers.h"
#include "rules/guild/GuildRecords.h"
#include "rules/liveops/Quests.h"
#include "rules/shop/ShopTable.h"

namespace ostras::server {

std::string GuildWeekOf(DateTime utc) {
    return QuestWeekKey(GameTimeOf(utc));
}

std::string GuildDayOf(DateTime utc) {
    return QuestDayKey(GameTimeOf(utc));
}

Refusal GuildRefusal(int status, std::string_view code) {
    return Refusal::WithBody(status, GuildErrorResponse{.error = std::string(code)});
}

std::optional<GuildMembership> CallerMembership(Call& call, std::optional<Refusal>& refusal) {
    // An empty uid has no player behind it yet, so the lookup is skipped.
    std::optional<GuildMembership> membership = call.uid.empty() ? std::nullopt : MembershipOf(call.db, call.uid);
    if (!membership) refusal = GuildRefusal(403, "not_in_guild");
    return membership;
}

int32_t GuildMemberCap(const GuildRules& rules, int32_t level, bool alwaysRoom, int32_t members) {
    const int32_t cap = rules.MemberCapAt(level);
    // With a cap of 30, a house guild of 30 gets 31 and one of 12 keeps 30.
    return alwaysRoom ? std::max(cap, SaturatingAdd(members, 1)) : cap;
}

} // namespace ostras::server
