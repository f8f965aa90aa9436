/*
 * Holds the guild paths: finding and founding guilds, joining and leaving, the daily check-in, and
 * what only a master may do. Nothing is cached: each path reads the guild, the membership and the
 * counts from the database, makes its checks and then writes. JoinerProblem guards the ways in
 * that the player takes, MasterOf the master's paths, while Admit and RecordLeave keep requests
 * and the wait after leaving in step with membership. Hero levels come from the stored save. The
 * roster, experience and week functions at the end also serve other guild code.
 */
#include "server/guild/GuildPaths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/Guid.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Utf8.h"
#include "rules/frame/Bodies.h"
#include "rules/frame/HeroName.h"
#include "rules/shop/ShopTable.h"
#include "server/frame/FramePaths.h"
#include "server/frame/Players.h"
#include "server/guild/GuildMembership.h"
#include "server/guild/GuildWeek.h"
#include "server/http/Query.h"
#include "server/liveops/MailPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

constexpr int32_t GUILD_LIST_PAGE = 20;
// Ranks are stored as numbers and compared by size, so the order member, elder, master must hold.
constexpr int32_t MASTER_RANK = static_cast<int32_t>(GuildRank::Master);
constexpr int32_t ELDER_RANK = static_cast<int32_t>(GuildRank::Elder);
constexpr int32_t MEMBER_RANK = static_cast<int32_t>(GuildRank::Member);

Refusal GuildNoPlayer() {
    return Refusal::Error(403, "this account has no player yet: log in first");
}

const GuildRules& RulesOf(const Call& call) {
    return call.server.tables.guild.rules;
}

// Guilds

struct GuildRow {
    std::string id;
    std::string name;
    int32_t iconId = 0;
    // Never falls below what it was: AddGuildExp only raises it.
    int32_t level = 1;
    // The guild's whole experience, not the part within its level. At 100 for each level, a guild
    // on 250 is at level 3.
    int64_t exp = 0;
    std::string noticeTitle;
    std::string noticeBody;
    bool autoApprove = false;
    bool alwaysRoom = false;
};

std::optional<GuildRow> ReadGuild(SQLite::Database& db, std::string_view guildId) {
    SQLite::Statement row = sql::Query(db,
                                       "SELECT id, name, icon_id, level, exp, notice_title, notice_body, auto_approve,"
                                       " always_room FROM guilds WHERE id = ?",
                                       guildId);
    // The column numbers below follow the SELECT list, so a new column goes at its end or every
    // number after it has to move.
    if (!row.executeStep()) return std::nullopt;
    return GuildRow{.id = row.getColumn(0).getString(),
                    .name = row.getColumn(1).getString(),
                    .iconId = row.getColumn(2).getInt(),
                    .level = row.getColumn(3).getInt(),
                    .exp = row.getColumn(4).getInt64(),
                    .noticeTitle = row.getColumn(5).getString(),
                    .noticeBody = row.getColumn(6).getString(),
                    .autoApprove = row.getColumn(7).getInt() != 0,
                    .alwaysRoom = row.getColumn(8).getInt() != 0};
}

int32_t MemberCount(SQLite::Database& db, std::string_view guildId) {
    // Counted afresh from the member rows, so there is no stored number that joins, leaves and
    // kicks would have to keep right.
    return SaturateCast<int32_t>(
        sql::OneInteger(db, "SELECT count(*) FROM guild_members WHERE guild_id = ?", guildId).value_or(0));
}

bool IsFull(const GuildRules& rules, const GuildRow& guild, SQLite::Database& db) {
    // The count goes into the cap as well as the comparison, so both must come from the same
    // reading. A guild whose members equal its cap is full.
    const int32_t count = MemberCount(db, guild.id);
    return count >= GuildMemberCap(rules, guild.level, guild.alwaysRoom, count);
}

GuildInfo GuildInfoOf(const GuildRules& rules, const GuildRow& guild, SQLite::Database& db) {
    // Read once for both the count and the cap, so that the two figures in the reply agree.
    const int32_t count = MemberCount(db, guild.id);
    return {.id = guild.id,
            .name = guild.name,
            .iconId = guild.iconId,
            .level = guild.level,
            .exp = SaturateCast<int32_t>(guild.exp),
            .expPerLevel = rules.expPerLevel,
            .maxLevel = rules.maxLevel,
            .memberCount = count,
            .memberCap = GuildMemberCap(rules, guild.level, guild.alwaysRoom, count),
            .nextLevelMemberCap = rules.MemberCapAt(std::min(SaturatingAdd(guild.level, 1), rules.maxLevel)),
            .noticeTitle = guild.noticeTitle,
            .noticeBody = guild.noticeBody,
            .autoApprove = guild.autoApprove};
}

// Names

bool IsAsciiLetterOrDigit(char32_t c) {
    // The ranges are spelled out instead of asking the C library, whose answer can depend on the
    // locale. An accented letter such as U+00E9 is no match.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

/// Why the name cannot be a guild's, as the code the create panel shows; none when it can. Lengths count
/// characters; only letters and digits of the ASCII range are taken, which is what the create panel allows.
std::optional<std::string_view> GuildNameProblem(const GuildRules& rules, std::string_view name) {
    const size_t length = utf8::Length(name);
    if (length < static_cast<size_t>(rules.nameMinLength)) return "name_too_short";
    if (length > static_cast<size_t>(rules.nameMaxLength)) return "name_too_long";
    bool invalid = false;
    for (char32_t character : utf8::Characters(name)) {
        // A space is reported at once, while another bad character is only remembered until the
        // loop ends. For "a! b" the answer is therefore name_has_space, although the exclamation
        // mark comes first.
        if (utf8::IsWhiteSpace(character)) return "name_has_space";
        invalid = invalid || !IsAsciiLetterOrDigit(character);
    }
    if (invalid) return "name_invalid_chars";
    // Banned words are sought anywhere inside the name, and both sides are compared as keys. An
    // empty entry is passed over, because an empty text is found in every name and would ban them
    // all.
    const std::string key = HeroNameKey(name);
    for (const std::string& banned : rules.bannedNames)
        if (!banned.empty() && key.find(HeroNameKey(banned)) != std::string::npos) return "name_banned";
    return std::nullopt;
}

/// A search text inside a LIKE pattern stands for itself: its wildcards and the escape character are escaped.
std::string LikeEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        // The text "50%_a" becomes "50\%\_a". The backslash is the character that GuildList names
        // in its ESCAPE clause, so the two must change together.
        if (c == '%' || c == '_' || c == '\\') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// Players

/// The end of the player's wait after leaving a guild, while it runs.
std::optional<DateTime> CooldownEnd(Call& call, std::string_view uid) {
    const std::optional<int64_t> left = sql::OneInteger(call.db, "SELECT at FROM guild_leaves WHERE uid = ?", uid);
    // A player who never left a guild has no row and no wait.
    if (!left) return std::nullopt;
    // Someone who left at second 1000 under a wait of 24 hours may join again at 1000 + 86400 =
    // 87400. At exactly that second the wait is over.
    const DateTime end = DateTime::FromUnixSeconds(*left).AddSeconds(RulesOf(call).rejoinCooldownHours * 3600.0);
    if (end <= call.now) return std::nullopt;
    return end;
}

int32_t HeroLevelOf(SQLite::Database& db, std::string_view uid) {
    // The level is that of the last stored upload, so progress the client has not uploaded yet
    // does not count. A player without a save is at level 1.
    return StoredHeroLevel(StoredSaveValue(db, uid));
}

/// Why the caller cannot join or found a guild now: a guild already, too low a level, or the wait after leaving.
std::optional<Refusal> JoinerProblem(Call& call, int32_t level) {
    // The first reason found is the one answered, so a player in a guild hears of that before
    // level or wait. The level is passed in because GuildCreate already has the record in hand and
    // need not read it twice.
    if (MembershipOf(call.db, call.uid)) return GuildRefusal(409, "already_in_guild");
    const int32_t minLevel = RulesOf(call).minLevel;
    if (level < minLevel)
        return Refusal::WithBody(400, GuildErrorResponse{.error = "level_too_low", .required = minLevel});
    if (std::optional<DateTime> end = CooldownEnd(call, call.uid))
        return Refusal::WithBody(400, GuildErrorResponse{.error = "rejoin_cooldown", .rejoinAt = end->ToIso8601()});
    return std::nullopt;
}

/// Makes the player a member; their requests elsewhere are answered by it.
void Admit(Call& call, std::string_view guildId, std::string_view uid) {
    // Checks nothing itself: the caller has made sure that the player is guildless and that there
    // is a seat.
    sql::Run(call.db, "INSERT INTO guild_members (uid, guild_id, rank, joined_at) VALUES (?, ?, ?, ?)", uid, guildId,
             MEMBER_RANK, call.now.UnixSeconds());
    // All of the player's requests go, the one to this guild included, so the caller has nothing
    // left to clean up.
    sql::Run(call.db, "DELETE FROM guild_requests WHERE uid = ?", uid);
}

/// Starts the wait of a player who left or was removed. Requests they left standing when they founded their guild
/// go too: answered now, they would let the player in before the wait is over.
void RecordLeave(Call& call, std::string_view uid, std::string_view guildId) {
    sql::Run(call.db, "DELETE FROM guild_requests WHERE uid = ?", uid);
    // There is one row for each player, and a later departure overwrites it. The wait thus runs
    // from the last guild left.
    sql::Run(call.db,
             "INSERT INTO guild_leaves (uid, guild_id, at) VALUES (?, ?, ?)"
             " ON CONFLICT (uid) DO UPDATE SET guild_id = excluded.guild_id, at = excluded.at",
             uid, guildId, call.now.UnixSeconds());
}

/// The caller's membership when they are their guild's master; else the refusal.
std::variant<GuildMembership, Refusal> MasterOf(Call& call) {
    // The refusal and the membership share one return value, so callers look for the refusal first
    // and only then take the membership. A player in no guild gets 400, a member of lower rank
    // 403.
    std::optional<GuildMembership> me = MembershipOf(call.db, call.uid);
    if (!me) return GuildRefusal(400, "not_in_guild");
    if (me->rank < MASTER_RANK) return GuildRefusal(403, "not_master");
    return *std::move(me);
}

/// Pending requests to the guild from players who are still guildless, the oldest first.
constexpr const char* PENDING_REQUESTS =
    "FROM guild_requests AS r WHERE r.guild_id = ?"
    " AND NOT EXISTS (SELECT 1 FROM guild_members AS m WHERE m.uid = r.uid)";

// Paths

Answer<GuildStateResponse> GuildState(Call& call) {
    const GuildRules& rules = RulesOf(call);
    // These figures come from the rules and the clock alone, so they are filled in for a caller
    // without a player too.
    GuildStateResponse reply{.checkinContribution = rules.checkinContribution,
                             .checkinGuildExp = rules.checkinGuildExp,
                             .minLevel = rules.minLevel,
                             .createCostDiamond = SaturateCast<int32_t>(rules.createCostDiamond),
                             .weeklyResetAt = NextGuildWeek(call.now).ToIso8601()};
    if (call.uid.empty()) return reply;
    reply.playerLevel = HeroLevelOf(call.db, call.uid);
    if (std::optional<DateTime> end = CooldownEnd(call, call.uid)) reply.rejoinAt = end->ToIso8601();
    const std::optional<GuildMembership> me = MembershipOf(call.db, call.uid);
    const std::optional<GuildRow> guild = me ? ReadGuild(call.db, me->guildId) : std::nullopt;
    // A membership whose guild has no row is shown as no guild at all, since everything below
    // needs the row.
    if (!guild) {
        std::vector<std::string> pending;
        SQLite::Statement rows =
            sql::Query(call.db, "SELECT guild_id FROM guild_requests WHERE uid = ? ORDER BY at, guild_id", call.uid);
        while (rows.executeStep()) pending.push_back(rows.getColumn(0).getString());
        // Set only for a player without a guild. An empty list here means no requests, while a
        // member's reply leaves the field unset.
        reply.pendingRequests = std::move(pending);
        return reply;
    }
    reply.guild = GuildInfoOf(rules, *guild, call.db);
    reply.myRank = me->rank;
    reply.contribution = SaturateCast<int32_t>(me->contribution);
    // The day key has to be made the same way as in GuildCheckin, or the panel would offer a
    // check-in that is then refused.
    reply.checkedInToday = sql::OneInteger(call.db, "SELECT 1 FROM guild_checkins WHERE uid = ? AND day_key = ?",
                                           call.uid, MailGameDayOf(call.now))
                               .has_value();
    // Uses the same condition as GuildRequests, so the count equals the number of requests the
    // master's list shows.
    reply.requestCount = SaturateCast<int32_t>(
        sql::OneInteger(call.db, (std::string("SELECT count(*) ") + PENDING_REQUESTS).c_str(), guild->id).value_or(0));
    reply.members = GuildRoster(call.db, guild->id);
    return reply;
}

/// A page of guilds whose names hold the search text, the highest level first.
Answer<GuildListResponse> GuildList(Call& call) {
    Result<std::optional<std::string>> search = QueryParameter(call.request.path, "q");
    // A parameter that is absent is no error and reads as an empty optional; an error is a query
    // that could not be read.
    if (!search) return Refusal::Error(400, search.error);
    Result<std::optional<std::string>> pageText = QueryParameter(call.request.path, "page");
    if (!pageText) return Refusal::Error(400, pageText.error);
    int32_t page = 0;
    if (*pageText && !(*pageText)->empty()) {
        std::optional<int32_t> parsed = ParseInteger<int32_t>(**pageText);
        if (!parsed) return Refusal::Error(400, "page is a whole number");
        // Pages count from 0. An absent or empty page and a negative one all give the first page,
        // while text that is no number is refused.
        page = std::max(*parsed, 0);
    }
    // An empty search leaves "%%", which matches every name, so the plain list and the search
    // share one query.
    const std::string pattern = "%" + LikeEscaped(utf8::Trimmed(search->value_or(""))) + "%";
    const GuildRules& rules = RulesOf(call);
    GuildListResponse reply{.pageSize = GUILD_LIST_PAGE};
    // Page 2 skips 2 * 20 = 40 guilds. The product is made in 64 bits because a large page number
    // would overflow 32. The id at the end of the ordering settles ties, so that a guild does not
    // move between pages while nothing changes.
    SQLite::Statement rows = sql::Query(call.db,
                                        "SELECT g.id, EXISTS (SELECT 1 FROM guild_requests AS r"
                                        " WHERE r.guild_id = g.id AND r.uid = ?) FROM guilds AS g"
                                        " WHERE g.name LIKE ? ESCAPE '\\'"
                                        " ORDER BY g.level DESC, g.created_at, g.id LIMIT ? OFFSET ?",
                                        call.uid, pattern, GUILD_LIST_PAGE, int64_t{page} * GUILD_LIST_PAGE);
    while (rows.executeStep()) {
        const std::optional<GuildRow> guild = ReadGuild(call.db, rows.getColumn(0).getString());
        if (!guild) continue;
        const GuildInfo info = GuildInfoOf(rules, *guild, call.db);
        reply.guilds.push_back({.id = info.id,
                                .name = info.name,
                                .iconId = info.iconId,
                                .level = info.level,
                                .memberCount = info.memberCount,
                                .memberCap = info.memberCap,
                                .requestSent = rows.getColumn(1).getInt() != 0});
    }
    return reply;
}

/// A settlement: the founder pays the price from the stored wallet, which the client takes off its own once the
/// reply is applied. Should the reply be lost, dropping the founding takes the founder out of the guild again.
Answer<GuildCreateResponse> GuildCreate(Call& call, const CreateBody& body) {
    const GuildRules& rules = RulesOf(call);
    // Read once, as both the level and the wallet come from it.
    const json::Value record = StoredSaveValue(call.db, call.uid);
    // Every check comes before the first insert, so a refused founding leaves no rows from this
    // function.
    if (std::optional<Refusal> problem = JoinerProblem(call, StoredHeroLevel(record))) return *std::move(problem);
    if (std::optional<std::string_view> code = GuildNameProblem(rules, body.name)) return GuildRefusal(400, *code);
    const std::string key = HeroNameKey(body.name);
    // Keys are compared rather than spellings, so a name that differs only in ways the key drops
    // counts as taken.
    if (sql::OneInteger(call.db, "SELECT 1 FROM guilds WHERE name_key = ?", key))
        return GuildRefusal(409, "name_taken");
    StoredWallet wallet = StoredWalletOf(record);
    if (wallet.diamond < rules.createCostDiamond)
        return Refusal::WithBody(400,
                                 GuildErrorResponse{.error = "not_enough_diamond", .needed = rules.createCostDiamond});
    // Only this copy is lowered, and the saved record stays as it is. The reply carries the
    // balances after the price: 500 diamonds at a price of 300 answer 200.
    wallet.diamond -= rules.createCostDiamond;

    const std::string guildId = Guid::NewV4(call.random).ToString();
    const int64_t at = call.now.UnixSeconds();
    sql::Run(call.db, "INSERT INTO guilds (id, name, name_key, icon_id, created_at) VALUES (?, ?, ?, ?, ?)", guildId,
             body.name, key, body.iconId, at);
    // The founder is entered directly and not through Admit, which would give the rank of a plain
    // member and delete the founder's requests to other guilds. RecordLeave deals with those
    // requests later.
    sql::Run(call.db, "INSERT INTO guild_members (uid, guild_id, rank, joined_at) VALUES (?, ?, ?, ?)", call.uid,
             guildId, MASTER_RANK, at);
    // Records what was paid and under which settlement, which ties the new guild to the payment
    // that may still be dropped.
    sql::Run(call.db, "INSERT INTO guild_foundings (guild_id, uid, diamonds, settlement, at) VALUES (?, ?, ?, ?, ?)",
             guildId, call.uid, rules.createCostDiamond, call.settlement, at);
    return GuildCreateResponse{.status = "created",
                               .guildId = guildId,
                               .name = body.name,
                               .gold = wallet.gold,
                               .diamond = wallet.diamond,
                               .crystal = wallet.crystal};
}

/// Joins at once a guild that admits by itself; else leaves a request for its master.
Answer<GuildSimpleResponse> GuildRequestJoin(Call& call, const GuildIdBody& body) {
    // Checked first, because the rows written below are keyed by the uid.
    if (call.uid.empty()) return GuildNoPlayer();
    if (std::optional<Refusal> problem = JoinerProblem(call, HeroLevelOf(call.db, call.uid)))
        return *std::move(problem);
    const std::optional<GuildRow> guild = ReadGuild(call.db, body.guildId);
    if (!guild) return GuildRefusal(404, "guild_not_found");
    // A full guild takes no requests either, so this stands before the choice between joining and
    // asking.
    if (IsFull(RulesOf(call), *guild, call.db)) return GuildRefusal(409, "guild_full");
    if (guild->autoApprove) {
        Admit(call, guild->id, call.uid);
        return GuildSimpleResponse{.status = "joined", .guildId = guild->id, .playerId = call.uid};
    }
    // Asking again while the request stands changes nothing and answers "requested" once more. The
    // first time is kept, and with it the place in the master's list.
    sql::Run(call.db, "INSERT OR IGNORE INTO guild_requests (uid, guild_id, at) VALUES (?, ?, ?)", call.uid, guild->id,
             call.now.UnixSeconds());
    return GuildSimpleResponse{.status = "requested", .guildId = guild->id, .playerId = call.uid};
}

Answer<GuildSimpleResponse> GuildCancelJoin(Call& call, const GuildIdBody& body) {
    // The number of rows deleted tells whether there was a request, so no separate look-up is
    // needed.
    if (sql::Run(call.db, "DELETE FROM guild_requests WHERE uid = ? AND guild_id = ?", call.uid, body.guildId) == 0)
        return GuildRefusal(404, "request_not_found");
    return GuildSimpleResponse{.status = "cancelled", .guildId = body.guildId, .playerId = call.uid};
}

Answer<GuildSimpleResponse> GuildAutoApprove(Call& call, const GuildAutoApproveBody& body) {
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    const std::string& guildId = std::get<GuildMembership>(master).guildId;
    // Only later joiners are affected. Requests already waiting stay until the master answers
    // them.
    sql::Run(call.db, "UPDATE guilds SET auto_approve = ? WHERE id = ?", body.enabled, guildId);
    return GuildSimpleResponse{
        .status = body.enabled ? "enabled" : "disabled", .guildId = guildId, .playerId = call.uid};
}

/// A master leaves only a guild nobody else is in, which is then disbanded; others pass the leadership on first.
Answer<GuildSimpleResponse> GuildLeave(Call& call, const EmptyBody& /*body*/) {
    const std::optional<GuildMembership> me = MembershipOf(call.db, call.uid);
    if (!me) return GuildRefusal(400, "not_in_guild");
    // The count includes the master, so 2 means that somebody else is still in the guild.
    if (me->rank >= MASTER_RANK && MemberCount(call.db, me->guildId) >= 2)
        return GuildRefusal(400, "master_must_transfer");
    sql::Run(call.db, "DELETE FROM guild_members WHERE uid = ?", call.uid);
    // The guild id comes from the membership read before the row was deleted; afterwards it could
    // no longer be looked up.
    RecordLeave(call, call.uid, me->guildId);
    return GuildSimpleResponse{.status = "left", .guildId = me->guildId, .playerId = call.uid};
}

/// Once a game day, whatever the guild: contribution for the member, experience for the guild.
Answer<GuildCheckinResponse> GuildCheckin(Call& call, const EmptyBody& /*body*/) {
    const GuildRules& rules = RulesOf(call);
    const std::optional<GuildMembership> me = MembershipOf(call.db, call.uid);
    if (!me) return GuildRefusal(400, "not_in_guild");
    const std::string day = MailGameDayOf(call.now);
    // The check asks for the player and the day only, so changing guilds does not allow a second
    // check-in on the same day.
    if (sql::OneInteger(call.db, "SELECT 1 FROM guild_checkins WHERE uid = ? AND day_key = ?", call.uid, day))
        return GuildRefusal(409, "already_checked_in");
    sql::Run(call.db, "INSERT INTO guild_checkins (uid, day_key, guild_id, at) VALUES (?, ?, ?, ?)", call.uid, day,
             me->guildId, call.now.UnixSeconds());
    // The sum is made here and not in SQL so that it saturates, and the same value then goes into
    // the reply.
    const int64_t contribution = SaturatingAdd(me->contribution, int64_t{rules.checkinContribution});
    sql::Run(call.db, "UPDATE guild_members SET contribution = ? WHERE uid = ?", contribution, call.uid);
    AddGuildExp(call.db, rules, me->guildId, rules.checkinGuildExp);
    // Read again after AddGuildExp, because the check-in may have raised the level that the reply
    // reports.
    const std::optional<GuildRow> guild = ReadGuild(call.db, me->guildId);
    return GuildCheckinResponse{.status = "checked_in",
                                .contributionGained = rules.checkinContribution,
                                .contribution = SaturateCast<int32_t>(contribution),
                                .guildLevel = guild ? guild->level : 1,
                                .guildExp = guild ? SaturateCast<int32_t>(guild->exp) : 0};
}

Answer<GuildNoticeResponse> GuildNotice(Call& call, const NoticeBody& body) {
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    const GuildRules& rules = RulesOf(call);
    // Both limits count characters, not bytes. One text that is too long refuses the whole notice,
    // and an empty text is accepted, which is how a notice is cleared.
    if (utf8::Length(body.title) > static_cast<size_t>(rules.noticeTitleMaxLength) ||
        utf8::Length(body.body) > static_cast<size_t>(rules.noticeBodyMaxLength))
        return GuildRefusal(400, "notice_too_long");
    sql::Run(call.db, "UPDATE guilds SET notice_title = ?, notice_body = ? WHERE id = ?", body.title, body.body,
             std::get<GuildMembership>(master).guildId);
    return GuildNoticeResponse{.status = "saved", .noticeTitle = body.title, .noticeBody = body.body};
}

Answer<GuildRequestListResponse> GuildRequests(Call& call) {
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    GuildRequestListResponse reply;
    // The shared condition ends inside its WHERE clause, so the ordering can be added after it.
    // The uid settles requests made in the same second.
    SQLite::Statement rows =
        sql::Query(call.db, (std::string("SELECT r.uid ") + PENDING_REQUESTS + " ORDER BY r.at, r.uid").c_str(),
                   std::get<GuildMembership>(master).guildId);
    while (rows.executeStep()) {
        const std::string uid = rows.getColumn(0).getString();
        // The size is read before the entry is added, so the first request gets index 1.
        reply.requests.push_back({.index = static_cast<int32_t>(reply.requests.size()) + 1,
                                  .playerId = uid,
                                  .name = CurrentHeroName(call.db, uid),
                                  .level = HeroLevelOf(call.db, uid)});
    }
    return reply;
}

GuildMembersResponse RosterReply(Call& call, std::string_view status, std::string_view guildId) {
    return {.status = std::string(status), .members = GuildRoster(call.db, guildId)};
}

/// Admits an applicant, who must still be guildless, of the level, and find a seat.
Answer<GuildMembersResponse> GuildAccept(Call& call, const PlayerIdBody& body) {
    // The wait after leaving is not checked on this path. RecordLeave removes a leaver's requests
    // and JoinerProblem refuses new ones until the wait is over, so a standing request implies
    // that there is none.
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    const std::string& guildId = std::get<GuildMembership>(master).guildId;
    if (!sql::OneInteger(call.db, "SELECT 1 FROM guild_requests WHERE uid = ? AND guild_id = ?", body.playerId,
                         guildId))
        return GuildRefusal(404, "request_not_found");
    if (MembershipOf(call.db, body.playerId)) {
        // The request was answered elsewhere: it goes, so that the list the master reloads no longer shows it.
        sql::Run(call.db, "DELETE FROM guild_requests WHERE uid = ? AND guild_id = ?", body.playerId, guildId);
        return GuildRefusal(409, "player_already_in_guild").Keeping();
    }
    const GuildRules& rules = RulesOf(call);
    // The level is checked again from the save as it stands now, not as it was when the request
    // was made. This refusal deletes nothing, so the request can be accepted later.
    if (HeroLevelOf(call.db, body.playerId) < rules.minLevel)
        return Refusal::WithBody(400,
                                 GuildErrorResponse{.error = "applicant_level_too_low", .required = rules.minLevel});
    const std::optional<GuildRow> guild = ReadGuild(call.db, guildId);
    if (!guild) return GuildRefusal(404, "guild_not_found");
    // Seats may have filled since the request was made, so the count is taken again just before
    // the player is admitted.
    if (IsFull(rules, *guild, call.db)) return GuildRefusal(409, "guild_full");
    Admit(call, guildId, body.playerId);
    return RosterReply(call, "accepted", guildId);
}

Answer<GuildSimpleResponse> GuildReject(Call& call, const PlayerIdBody& body) {
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    const std::string& guildId = std::get<GuildMembership>(master).guildId;
    // Matching on the master's own guild as well as the player keeps the player's requests to
    // other guilds standing.
    if (sql::Run(call.db, "DELETE FROM guild_requests WHERE uid = ? AND guild_id = ?", body.playerId, guildId) == 0)
        return GuildRefusal(404, "request_not_found");
    return GuildSimpleResponse{.status = "rejected", .guildId = guildId, .playerId = body.playerId};
}

void SetRank(Call& call, std::string_view uid, int32_t rank) {
    // Makes no check of its own; ActOnMember has confirmed by then that both players belong to the
    // guild.
    sql::Run(call.db, "UPDATE guild_members SET rank = ? WHERE uid = ?", rank, uid);
}

/// The master's hand on another member of the guild: a rank up or down, the leadership, or removal; the roster
/// after it answers.
Answer<GuildMembersResponse> ActOnMember(Call& call, const PlayerIdBody& body, GuildMemberAction action) {
    std::variant<GuildMembership, Refusal> master = MasterOf(call);
    if (Refusal* refused = std::get_if<Refusal>(&master)) return std::move(*refused);
    const std::string guildId = std::get<GuildMembership>(master).guildId;
    // Keeps a master from removing or demoting themselves, which would leave the guild without
    // one. Leaving goes through GuildLeave instead.
    if (body.playerId == call.uid) return GuildRefusal(400, "cannot_target_self");
    const std::optional<GuildMembership> target = MembershipOf(call.db, body.playerId);
    // A player in another guild and a player in none get the same answer.
    if (!target || target->guildId != guildId) return GuildRefusal(404, "member_not_found");
    std::string_view status;
    switch (action) {
        case GuildMemberAction::Promote:
            if (target->rank >= ELDER_RANK) return GuildRefusal(409, "already_elder");
            SetRank(call, body.playerId, ELDER_RANK);
            status = "promoted";
            break;
        case GuildMemberAction::Demote:
            // Only an elder can go down a rank, so a plain member is refused here.
            if (target->rank != ELDER_RANK) return GuildRefusal(409, "not_elder");
            SetRank(call, body.playerId, MEMBER_RANK);
            status = "demoted";
            break;
        case GuildMemberAction::Transfer:
            // The master becomes a member first, since a guild holds one master at any moment.
            SetRank(call, call.uid, MEMBER_RANK);
            SetRank(call, body.playerId, MASTER_RANK);
            status = "transferred";
            break;
        case GuildMemberAction::Kick:
            // A removed member waits as one who left.
            sql::Run(call.db, "DELETE FROM guild_members WHERE uid = ?", body.playerId);
            // Also clears the removed player's requests elsewhere, as it does for one who left by
            // choice.
            RecordLeave(call, body.playerId, guildId);
            status = "kicked";
            break;
    }
    // The roster is read after the change, so the master sees the new ranks and order without
    // asking again.
    return RosterReply(call, status, guildId);
}

// A path's handler takes only the call and the body, so the action is fixed as a template argument
// and each of the four member paths gets its own function.
template <GuildMemberAction ACTION>
Answer<GuildMembersResponse> GuildMemberPath(Call& call, const PlayerIdBody& body) {
    return ActOnMember(call, body, ACTION);
}

} // namespace

// The id is derived from the name, so each seeding finds the same guild again: the key "red
// wolves" gives "red-wolves". A house guild renamed to another key would be seeded as a new guild.
std::string HouseGuildId(std::string_view name) {
    std::string id;
    for (char c : HeroNameKey(name)) id.push_back(c == ' ' ? '-' : c);
    return id;
}

// Can be run again on a store that is already seeded: existing house guilds are brought up to the
// tables, and new ones are added.
void SeedHouseGuilds(SQLite::Database& db, const GuildTables& tables, DateTime now) {
    for (const HouseGuild& house : tables.houseGuilds) {
        const std::string id = HouseGuildId(house.name);
        const std::string key = HeroNameKey(house.name);
        const std::optional<std::string> holder = sql::OneText(db, "SELECT id FROM guilds WHERE name_key = ?", key);
        // A row with the same id is this house guild from an earlier seeding and is updated below.
        // Any other holder keeps the name, and only this one entry is skipped.
        if (holder && *holder != id) {
            log::Warning("[Guild] the house guild \"{}\" is not opened: a player guild holds its name", house.name);
            continue;
        }
        // A house guild's experience starts where its level does, so that it grows from there.
        const int64_t exp = SaturatingMul(int64_t{house.level} - 1, int64_t{tables.rules.expPerLevel});
        // Name, icon, notice and switches follow the tables on every seeding, while level and
        // experience take the higher value, so what members have earned is never lost. The time of
        // creation is left alone. At 100 for each level, a house guild of level 5 starts with 400,
        // which AddGuildExp reads as level 5 again.
        sql::Run(db,
                 "INSERT INTO guilds (id, name, name_key, icon_id, level, exp, notice_title, notice_body, auto_approve,"
                 " house, always_room, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"
                 " ON CONFLICT (id) DO UPDATE SET name = excluded.name, name_key = excluded.name_key,"
                 " icon_id = excluded.icon_id, level = max(level, excluded.level), exp = max(exp, excluded.exp),"
                 " notice_title = excluded.notice_title, notice_body = excluded.notice_body,"
                 " auto_approve = excluded.auto_approve, house = 1, always_room = excluded.always_room",
                 id, house.name, key, house.iconId, house.level, exp, house.noticeTitle, house.noticeBody,
                 house.autoApprove, house.alwaysRoom, now.UnixSeconds());
    }
}

int32_t StoredHeroLevel(const json::Value& record) {
    // A level that is absent, no integer or below 1 counts as 1, and one beyond 32 bits as the
    // largest that fits.
    return std::max(SaturateCast<int32_t>(record["level"].AsInt64().value_or(1)), 1);
}

std::vector<GuildMemberInfo> GuildRoster(SQLite::Database& db, std::string_view guildId) {
    std::vector<GuildMemberInfo> roster;
    // The master comes first, then the elders, and within a rank whoever joined earlier. The guild
    // boss board uses this order for members with equal damage, so a change here shows there too.
    SQLite::Statement rows = sql::Query(db,
                                        "SELECT uid, rank, contribution FROM guild_members WHERE guild_id = ?"
                                        " ORDER BY rank DESC, joined_at, uid",
                                        guildId);
    while (rows.executeStep()) {
        const std::string uid = rows.getColumn(0).getString();
        // Name and level are looked up for each member, which reads and parses that member's save.
        // The damage field is left for the boss board to fill.
        roster.push_back({.index = static_cast<int32_t>(roster.size()) + 1,
                          .playerId = uid,
                          .name = CurrentHeroName(db, uid),
                          .level = HeroLevelOf(db, uid),
                          .rank = rows.getColumn(1).getInt(),
                          .contribution = SaturateCast<int32_t>(rows.getColumn(2).getInt64())});
    }
    return roster;
}

void AddGuildExp(SQLite::Database& db, const GuildRules& rules, std::string_view guildId, int64_t exp) {
    const std::optional<GuildRow> guild = ReadGuild(db, guildId);
    // Experience for a guild that no longer exists is dropped without an error.
    if (!guild) return;
    const int64_t total = std::max<int64_t>(SaturatingAdd(guild->exp, exp), 0);
    // With 100 for each level, a total of 250 reaches 250 / 100 + 1 = 3. The floor of 1 on the
    // divisor prevents a division by zero, and the result stops at the highest level while the
    // experience itself goes on growing.
    const int64_t reached = std::min<int64_t>(total / std::max(rules.expPerLevel, 1) + 1, rules.maxLevel);
    // The level never drops, even when the rules now ask more experience for it than the guild
    // has.
    const auto level = static_cast<int32_t>(std::max<int64_t>(guild->level, reached));
    sql::Run(db, "UPDATE guilds SET exp = ?, level = ? WHERE id = ?", total, level, guildId);
}

DateTime NextGuildWeek(DateTime now) {
    const DateTime game = GameTimeOf(now);
    // Sunday is day 0, so Monday gives (1 + 6) % 7 = 0 and Sunday (0 + 6) % 7 = 6.
    const int sinceMonday = (static_cast<int>(game.DayOfWeek()) + 6) % 7;
    // On a Monday this adds 7 days and on a Sunday 1, so the result is always ahead of now, even
    // at the first moment of a week. Were game time 7 hours ahead of UTC, the shift below would be
    // -7 hours and Monday 00:00 would become Sunday 17:00 UTC.
    const DateTime nextMonday = game.Date().AddDays(7 - sinceMonday);
    // Back from game time to UTC.
    return nextMonday.AddTicks(now.Ticks() - game.Ticks());
}

void AddGuildPaths(PathTable& paths) {
    paths.Get("/guild/state", Access::Player, GuildState);
    paths.Get("/guild/list", Access::Player, GuildList);
    // The one path here with settlement access, because it is the one that takes a price from the
    // wallet; GuildCreate needs the settlement for the row it stores.
    paths.Post("/guild/create", Access::Settlement, GuildCreate);
    paths.Post("/guild/request-join", Access::Player, GuildRequestJoin);
    paths.Post("/guild/cancel-join", Access::Player, GuildCancelJoin);
    paths.Post("/guild/auto-approve", Access::Player, GuildAutoApprove);
    paths.Post("/guild/leave", Access::Player, GuildLeave);
    paths.Post("/guild/checkin", Access::Player, GuildCheckin);
    paths.Post("/guild/notice", Access::Player, GuildNotice);
    paths.Get("/guild/requests", Access::Player, GuildRequests);
    paths.Post("/guild/request/accept", Access::Player, GuildAccept);
    paths.Post("/guild/request/reject", Access::Player, GuildReject);
    paths.Post("/guild/member/promote", Access::Player, GuildMemberPath<GuildMemberAction::Promote>);
    paths.Post("/guild/member/demote", Access::Player, GuildMemberPath<GuildMemberAction::Demote>);
    paths.Post("/guild/member/transfer", Access::Player, GuildMemberPath<GuildMemberAction::Transfer>);
    paths.Post("/guild/member/kick", Access::Player, GuildMemberPath<GuildMemberAction::Kick>);
}

} // namespace ostras::server
