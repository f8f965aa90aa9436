/*
 * Runs the weekly guild boss on three tables: the guild's pool for the week, the attempts of each
 * player and the milestone claims. The paths for a guild's own boss first find the caller's
 * membership, and a run or a sweep then passes through SpendAttempt, which does all the writing
 * for both. Replies are built by BossState from the database after the writes, so they show the
 * new totals. BossWeekOf has to come before any update of a week, because it creates the row.
 */
#include "server/guild/GuildBossPaths.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/Numbers.h"
#include "rules/arena/Leaderboards.h"
#include "rules/frame/Bodies.h"
#include "rules/guild/GuildRecords.h"
#include "server/arena/Rankings.h"
#include "server/guild/GuildPaths.h"
#include "server/guild/GuildWeek.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// A guild's boss of the week, as the store holds it.
struct BossWeek {
    // Always at least 1, as BossWeekOf stores it, so a fresh boss never counts as killed.
    int64_t maxHp = 0;
    // Can pass maxHp, because runs are still taken after the kill; readers that show what remains
    // must stop at 0.
    int64_t dealt = 0;

    bool Killed() const { return dealt >= maxHp; }
};

/// The week's boss of the guild, its pool fixed from the guild's level when first asked for.
BossWeek BossWeekOf(Call& call, std::string_view guildId, std::string_view week) {
    const GuildBossRules& boss = call.server.tables.guild.boss;
    // A guild without a row counts as level 1, which gives the base pool.
    const int32_t level =
        static_cast<int32_t>(sql::OneInteger(call.db, "SELECT level FROM guilds WHERE id = ?", guildId).value_or(1));
    // With a base of 1000 and 200 for each level, a guild of level 3 gets 1000 + 200 * 2 = 1400.
    // The sums saturate instead of wrapping round, and the floor of 1 also keeps the range in
    // MilestoneDamage valid.
    const int64_t pool = std::max<int64_t>(
        SaturatingAdd(boss.baseHp, SaturatingMul(boss.hpPerLevel, int64_t{std::max(level, 1) - 1})), 1);
    // The insert is ignored when the week already has its row, so a guild that gains a level in
    // midweek keeps the pool it started with.
    sql::Run(call.db, "INSERT OR IGNORE INTO guild_boss_weeks (guild_id, week_key, max_hp) VALUES (?, ?, ?)", guildId,
             week, pool);
    SQLite::Statement row = sql::Query(
        call.db, "SELECT max_hp, dealt FROM guild_boss_weeks WHERE guild_id = ? AND week_key = ?", guildId, week);
    // The result needs no check, since the insert above has made sure that the row exists. The
    // stored maximum is returned, not the pool just computed, as the two may differ.
    row.executeStep();
    return {.maxHp = row.getColumn(0).getInt64(), .dealt = row.getColumn(1).getInt64()};
}

/// The damage a milestone's share of the pool takes, at least 1.
int64_t MilestoneDamage(float share, int64_t maxHp) {
    // A share of 0.25 of a pool of 1400 takes 350 damage. A share that rounds to 0 still takes 1,
    // so that no milestone is open before the first damage.
    return std::clamp<int64_t>(RoundToLong(static_cast<double>(share) * static_cast<double>(maxHp)), 1, maxHp);
}

// Real runs and sweeps both count, as the query does not look at the sweep column.
int32_t AttemptsToday(Call& call) {
    return static_cast<int32_t>(
        sql::OneInteger(call.db, "SELECT COUNT(*) FROM guild_boss_attempts WHERE uid = ? AND day_key = ?", call.uid,
                        GuildDayOf(call.now))
            .value_or(0));
}

/// The damage of the player's last real run, which a sweep repeats; 0 before any.
int64_t LastRunDamage(Call& call) {
    // Neither the guild nor the week is asked for, so a run from an earlier week or a former guild
    // still serves. The id decides between two runs stored in the same second.
    return sql::OneInteger(call.db,
                           "SELECT damage FROM guild_boss_attempts WHERE uid = ? AND sweep = 0 ORDER BY at DESC, id "
                           "DESC LIMIT 1",
                           call.uid)
        .value_or(0);
}

/// The guild's members by their damage this week, highest first (then as the roster orders them), with their place.
std::vector<GuildMemberInfo> DamageBoard(Call& call, std::string_view guildId, std::string_view week) {
    std::vector<GuildMemberInfo> roster = GuildRoster(call.db, guildId);
    // Each member's damage and place in the roster, which orders those who dealt the same.
    std::vector<std::pair<int64_t, size_t>> order;
    for (size_t i = 0; i < roster.size(); ++i) {
        // Only damage dealt for this guild counts, so what a member did elsewhere earlier in the
        // week is left out.
        const int64_t dealt = sql::OneInteger(call.db,
                                              "SELECT COALESCE(SUM(damage), 0) FROM guild_boss_attempts"
                                              " WHERE uid = ? AND guild_id = ? AND week_key = ?",
                                              roster[i].playerId, guildId, week)
                                  .value_or(0);
        roster[i].damage = std::to_string(dealt);
        // The damage is negated so that an ascending sort puts the highest first. Damages of 50,
        // 80 and 50 become (-50, 0), (-80, 1) and (-50, 2) and sort to the places 1, 0, 2.
        order.emplace_back(-dealt, i);
    }
    std::ranges::sort(order);
    std::vector<GuildMemberInfo> board;
    for (const auto& [negated, i] : order) {
        // Moving out of the roster is sound because each index occurs once in the order. The index
        // that GuildRoster gave is then replaced by the place on this board, counted from 1.
        board.push_back(std::move(roster[i]));
        board.back().index = static_cast<int32_t>(board.size());
    }
    return board;
}

/// The whole boss record for the caller, a member of `guildId`.
GuildBossStateResponse BossState(Call& call, std::string_view guildId) {
    const GuildBossRules& rules = call.server.tables.guild.boss;
    const std::string week = GuildWeekOf(call.now);
    const BossWeek boss = BossWeekOf(call, guildId, week);
    // The unlocked and claimed lists start as present but empty, because the loops below add
    // through them and a reply without entries should still carry both.
    GuildBossStateResponse reply{
        .status = "ok",
        .boss = {.bossId = rules.bossId,
                 .maxHp = std::to_string(boss.maxHp),
                 .remainingHp = std::to_string(std::max<int64_t>(boss.maxHp - boss.dealt, 0)),
                 .killed = boss.Killed(),
                 .weekKey = week,
                 .weeklyResetAt = NextGuildWeek(call.now).ToIso8601()},
        .fight = rules.fight,
        .attemptsUsed = AttemptsToday(call),
        .attemptsPerDay = rules.attemptsPerDay,
        .lastDamage = std::to_string(LastRunDamage(call)),
        .milestones = rules.milestones,
        .milestoneReward = rules.milestoneReward,
        .unlocked = std::vector<int32_t>{},
        .claimed = std::vector<int32_t>{},
        .members = DamageBoard(call, guildId, week),
    };
    // Milestones go by their position in the rules, and the same position is what a claim sends
    // back and what the claims table stores. ClaimMilestone uses the same test, so a milestone
    // shown as unlocked is one it accepts.
    for (size_t i = 0; i < rules.milestones.size(); ++i)
        if (boss.dealt >= MilestoneDamage(rules.milestones[i], boss.maxHp))
            reply.unlocked->push_back(static_cast<int32_t>(i));
    SQLite::Statement claims = sql::Query(
        call.db,
        "SELECT milestone FROM guild_boss_claims WHERE uid = ? AND guild_id = ? AND week_key = ? ORDER BY milestone",
        call.uid, guildId, week);
    while (claims.executeStep()) reply.claimed->push_back(claims.getColumn(0).getInt());
    // The caller's own figures are taken from the board just built, which saves a query and keeps
    // them equal to the caller's row there.
    for (const GuildMemberInfo& member : *reply.members) {
        if (member.playerId != call.uid) continue;
        reply.myDamage = member.damage;
        reply.contribution = member.contribution;
    }
    return reply;
}

/// Spends one of today's attempts on `damage` in the caller's guild: the pool, the member's contribution and the
/// guild's experience grow with it.
GuildBossStateResponse SpendAttempt(Call& call, const GuildMembership& member, int64_t damage, bool sweep) {
    const GuildBossRules& rules = call.server.tables.guild.boss;
    const std::string week = GuildWeekOf(call.now);
    // Creates the week's row if this run is the first to touch it; without that the UPDATE below
    // would match nothing and the damage would be lost from the pool.
    const BossWeek boss = BossWeekOf(call, member.guildId, week);
    sql::Run(call.db,
             "INSERT INTO guild_boss_attempts (uid, guild_id, week_key, day_key, damage, sweep, at)"
             " VALUES (?, ?, ?, ?, ?, ?, ?)",
             call.uid, member.guildId, week, GuildDayOf(call.now), damage, sweep, call.now.UnixSeconds());
    // The new total is worked out here rather than in SQL so that it saturates at the 64-bit
    // limit.
    sql::Run(call.db, "UPDATE guild_boss_weeks SET dealt = ? WHERE guild_id = ? AND week_key = ?",
             SaturatingAdd(boss.dealt, damage), member.guildId, week);
    // At 1000 damage a point, a run of 2500 earns 2 points by whole division, and then 5 if the
    // minimum is 5. The divisor must not be 0, and the minimum must not exceed the maximum.
    const int32_t gained = static_cast<int32_t>(std::clamp<int64_t>(
        damage / rules.damagePerContribution, rules.minContributionPerRun, rules.maxContributionPerRun));
    sql::Run(call.db, "UPDATE guild_members SET contribution = contribution + ? WHERE uid = ?", gained, call.uid);
    AddGuildExp(call.db, call.server.tables.guild.rules, member.guildId, rules.guildExpPerRun);
    // Read after all the writes, so the attempt count, the pool and the contribution already
    // include this run.
    GuildBossStateResponse reply = BossState(call, member.guildId);
    reply.contributionGained = gained;
    return reply;
}

std::optional<Refusal> AttemptsProblem(Call& call) {
    if (AttemptsToday(call) >= call.server.tables.guild.boss.attemptsPerDay)
        return GuildRefusal(409, "no_attempts_left");
    return std::nullopt;
}

Answer<GuildBossStateResponse> GetBoss(Call& call) {
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    return BossState(call, member->guildId);
}

Answer<GuildBossStateResponse> SubmitRun(Call& call, const GuildBossSubmitBody& body) {
    // A whole decimal of 64 bits, not below 0; beyond what a run can deal it counts as that much.
    const std::optional<int64_t> damage = ParseInteger<int64_t>(body.damage);
    // A damage of 0 is accepted and spends an attempt. It then is the last real run, so a sweep
    // after it is refused until a run deals damage.
    if (!damage || *damage < 0) return GuildRefusal(400, "bad_damage");
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    if (std::optional<Refusal> problem = AttemptsProblem(call)) return *std::move(problem);
    // The cap is applied before the damage is stored, so a sweep later repeats the capped figure.
    return SpendAttempt(call, *member, std::min(*damage, call.server.tables.guild.boss.maxRunDamage), false);
}

Answer<GuildBossStateResponse> SweepRun(Call& call, const EmptyBody&) {
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    const int64_t last = LastRunDamage(call);
    if (last <= 0) return GuildRefusal(409, "no_previous_run");
    if (std::optional<Refusal> problem = AttemptsProblem(call)) return *std::move(problem);
    // Stored as a sweep, so that LastRunDamage passes over it and the next sweep still repeats the
    // real run.
    return SpendAttempt(call, *member, last, true);
}

Answer<GuildBossStateResponse> ClaimMilestone(Call& call, const MilestoneBody& body) {
    std::optional<Refusal> refused;
    std::optional<GuildMembership> member = CallerMembership(call, refused);
    if (!member) return *std::move(refused);
    const GuildBossRules& rules = call.server.tables.guild.boss;
    // The range is checked before the index is used. An index out of range answers 400, one in
    // range but not yet reached answers 409, both with the same code.
    if (body.milestoneIdx < 0 || body.milestoneIdx >= std::ssize(rules.milestones))
        return GuildRefusal(400, "milestone_locked");
    const std::string week = GuildWeekOf(call.now);
    const BossWeek boss = BossWeekOf(call, member->guildId, week);
    if (boss.dealt < MilestoneDamage(rules.milestones[static_cast<size_t>(body.milestoneIdx)], boss.maxHp))
        return GuildRefusal(409, "milestone_locked");
    // The insert itself is the test for a second claim: with the claim already there it changes no
    // row. The reward is paid only after it has changed one, so a repeated request cannot pay
    // twice.
    const int claimed = sql::Run(call.db,
                                 "INSERT OR IGNORE INTO guild_boss_claims (uid, guild_id, week_key, milestone, at)"
                                 " VALUES (?, ?, ?, ?, ?)",
                                 call.uid, member->guildId, week, body.milestoneIdx, call.now.UnixSeconds());
    if (claimed == 0) return GuildRefusal(409, "already_claimed");
    sql::Run(call.db, "UPDATE guild_members SET contribution = contribution + ? WHERE uid = ?", rules.milestoneReward,
             call.uid);
    GuildBossStateResponse reply = BossState(call, member->guildId);
    reply.contributionGained = rules.milestoneReward;
    return reply;
}

/// Guilds by their damage this game week, highest first; at equal damage the older guild ranks higher.
Answer<GuildRaidLeaderboardResponse> BossLeaderboard(Call& call) {
    const GuildRules& rules = call.server.tables.guild.rules;
    const std::optional<GuildMembership> mine = call.uid.empty() ? std::nullopt : MembershipOf(call.db, call.uid);
    // These defaults stand for a caller without a guild and for a guild that has dealt no damage
    // this week, as neither meets its row in the loop.
    GuildRaidLeaderboardResponse reply{.myGuildId = mine ? mine->guildId : "", .myDamage = "0"};
    SQLite::Statement rows =
        sql::Query(call.db,
                   "SELECT g.id, g.name, g.level, g.icon_id, g.always_room, w.dealt, w.max_hp,"
                   " (SELECT COUNT(*) FROM guild_members m WHERE m.guild_id = g.id)"
                   " FROM guild_boss_weeks w JOIN guilds g ON g.id = w.guild_id"
                   " WHERE w.week_key = ? AND w.dealt > 0 ORDER BY w.dealt DESC, g.created_at, g.id",
                   GuildWeekOf(call.now));
    int32_t place = 0;
    while (rows.executeStep()) {
        ++place;
        const std::string id = rows.getColumn(0).getString();
        const int64_t dealt = rows.getColumn(5).getInt64();
        if (mine && id == mine->guildId) {
            reply.myRank = place;
            reply.myDamage = std::to_string(dealt);
        }
        // The loop goes on past the rows shown, and the query has no limit, because the caller's
        // guild may stand further down and still needs its rank and damage.
        if (place > LEADERBOARD_ROWS) continue;
        const int32_t level = rows.getColumn(2).getInt();
        const int32_t members = rows.getColumn(7).getInt();
        reply.leaderboard.push_back(
            {.name = rows.getColumn(1).getString(),
             .level = level,
             .iconId = rows.getColumn(3).getInt(),
             .members = members,
             .memberCap = GuildMemberCap(rules, level, rows.getColumn(4).getInt() != 0, members),
             .totalDamage = std::to_string(dealt),
             .killed = dealt >= rows.getColumn(6).getInt64(),
             .actualRank = place});
    }
    return reply;
}

} // namespace

// Handlers of GET paths take the call alone, those of POST paths also a body; a sweep has nothing
// to send and takes an empty one.
void AddGuildBossPaths(PathTable& paths) {
    paths.Get("/guild/boss", Access::Player, GetBoss);
    paths.Post("/guild/boss/submit", Access::Player, SubmitRun);
    paths.Post("/guild/boss/sweep", Access::Player, SweepRun);
    paths.Post("/guild/boss/claim", Access::Player, ClaimMilestone);
    paths.Get("/guild/boss/leaderboard", Access::Player, BossLeaderboard);
}

} // namespace ostras::server
