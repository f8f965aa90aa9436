/*
 * Gives guild boss tests a server with small round numbers, so that expected results can be worked
 * out by hand. The tables are set before the base SetUp brings the server up; guilds and members
 * are inserted afterwards, since they need its store. Inserting them directly skips the guild
 * requests, so a test can set up any level or rank it wants.
 */
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Guid.h"
#include "base/Random.h"
#include "rules/frame/Settlement.h"
#include "rules/guild/GuildRecords.h"
#include "tests/server/arena/ArenaHarness.h"

namespace ostras::server {

/// A server with small guild tables of the test's own, whose guilds and memberships a test writes straight into
/// the store, as the guild's own paths would.
class GuildBossHarness : public ArenaHarness {
protected:
    void SetUp() override {
        GuildTables& guild = tables.guild;
        guild.rules.expPerLevel = 1000;
        guild.rules.maxLevel = 5;
        // Indexed by level minus one, so a level 2 guild seats 12. There is one entry per level up
        // to maxLevel.
        guild.rules.memberCaps = {10, 12, 14, 16, 18};
        // Level 1 has the bare base and each level above it adds hpPerLevel, so level 5 comes to
        // 3,000,000.
        guild.boss.baseHp = 1'000'000;
        guild.boss.hpPerLevel = 500'000;
        guild.boss.attemptsPerDay = 3;
        guild.boss.milestones = {0.1f, 0.5f, 1.0f};
        guild.boss.milestoneReward = 200;
        // One point per 10,000 damage, then held between the two bounds below.
        guild.boss.damagePerContribution = 10'000;
        guild.boss.minContributionPerRun = 10;
        guild.boss.maxContributionPerRun = 300;
        guild.boss.guildExpPerRun = 400;
        guild.boss.maxRunDamage = 1'000'000'000;
        guild.treasury.cap = 1000;
        // The packs are worth 100, 500 and 1000 points, so a single pack can reach the node of the
        // same threshold, and the largest fills the cap.
        guild.treasury.packPoints = {{"crystal1000", 100}, {"crystal5000", 500}, {"crystal10000", 1000}};
        guild.treasury.nodes = {{.threshold = 100, .gifts = {{"diamond", 50}, {"gold", 2000}}},
                                {.threshold = 500, .gifts = {{"summon_ticket", 2}, {"contribution", 30}}},
                                {.threshold = 1000, .gifts = {{"crystal", 10}}}};
        guild.treasury.feedLength = 3;
        guild.treasury.contributorsShown = 2;
        ArenaHarness::SetUp();
    }

    /// A guest who has logged in and uploaded a record.
    Player NewGuildPlayer(std::string_view record = R"({"level":25,"gold":1000,"diamond":100,"crystal":5})") {
        return NewArenaPlayer(record);
    }

    /// Time passes, and every player's token is renewed.
    template <class... Players>
    void Later(double seconds, Players&... players) {
        // The clock moves first; a token renewed before that would have aged by the whole step.
        Advance(seconds);
        (Renew(players), ...);
    }

    void AddGuild(std::string_view id, int32_t level = 1, bool house = false, bool alwaysRoom = false) {
        Exec(
            "INSERT INTO guilds (id, name, name_key, icon_id, level, house, always_room, created_at)"
            " VALUES (?, ?, ?, 2, ?, ?, ?, ?)",
            id, fmt::format("Guild {}", id), fmt::format("guild {}", id), level, house, alwaysRoom, now.UnixSeconds());
    }

    // Nothing here checks the member cap, so keeping within it is up to the test.
    void Join(const Player& player, std::string_view guildId, int32_t rank = 0) {
        Exec("INSERT INTO guild_members (uid, guild_id, rank, joined_at) VALUES (?, ?, ?, ?)", player.device.uid,
             guildId, rank, now.UnixSeconds());
    }

    int64_t ContributionOf(const Player& player) {
        return Count("SELECT contribution FROM guild_members WHERE uid = ?", player.device.uid);
    }

    /// A request that settles, under a fresh id.
    Response Settle(const Player& player, std::string path, std::string body, std::string* id = nullptr) {
        // Pass `id` to learn which settlement id was sent, for instance to look it up or send it
        // again.
        std::string settlement = Guid::NewV4(ids).ToString();
        if (id) *id = settlement;
        return Post(std::move(path), std::move(body), player.device.idToken, {{SETTLEMENT_HEADER, settlement}});
    }

    /// The error code of a refusal.
    static std::string ErrorOf(const Response& response) {
        Result<GuildErrorResponse> error = json::Read<GuildErrorResponse>(response.body);
        // An unreadable body is returned as text, so a failed comparison with the expected code
        // prints what the server really said.
        return error ? error->error : "unreadable: " + response.body;
    }

    // The fixed seed gives the same run of ids each time the test is run.
    Random ids{13};
};

} // namespace ostras::server
