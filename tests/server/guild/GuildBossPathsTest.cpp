/*
 * Plays the guild boss through its HTTP paths: reading the state, submitting damage, sweeping,
 * claiming milestones and ranking guilds. The fixture sets up one guild with two members, so the
 * tests can tell what is shared by the guild (pool, unlocked milestones, level) from what belongs
 * to a member (attempts, claims, contribution). Damage and hit points travel as decimal strings.
 * Where the rules depend on the day or week, the clock is moved to just around the 09:00 UTC turn.
 */
#include <gtest/gtest.h>

#include "rules/arena/Leaderboards.h"
#include "rules/guild/GuildRecords.h"
#include "tests/server/guild/GuildBossHarness.h"

namespace ostras::server {
namespace {

/// Two members of a level 3 guild: a pool of 1,000,000 + 2 × 500,000.
class GuildBossServer : public GuildBossHarness {
protected:
    void SetUp() override {
        // Comes first, because the guild and its members are written into the store that it opens.
        GuildBossHarness::SetUp();
        AddGuild("g1", 3);
        master = NewGuildPlayer(R"({"level":40})");
        member = NewGuildPlayer(R"({"level":22})");
        Join(master, "g1", 2);
        Join(member, "g1");
    }

    GuildBossStateResponse Boss(const Player& player) {
        Response reply = Get("/guild/boss", player.device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<GuildBossStateResponse>(reply);
    }

    // Damage goes out as a JSON string and is not escaped, so a test can send malformed numbers
    // but should avoid quotes and backslashes. The doubled braces are how fmt writes a single one.
    Response Submit(const Player& player, std::string_view damage) {
        return Post("/guild/boss/submit", fmt::format(R"({{"damage":"{}"}})", damage), player.device.idToken);
    }

    Response Sweep(const Player& player) { return Post("/guild/boss/sweep", "{}", player.device.idToken); }

    Response ClaimMilestone(const Player& player, int32_t index) {
        return Post("/guild/boss/claim", fmt::format(R"({{"milestoneIdx":{}}})", index), player.device.idToken);
    }

    Player master;
    Player member;
};

TEST_F(GuildBossServer, FixesTheWeeksPoolWhenFirstAskedAndOnlyForMembers) {
    GuildBossStateResponse state = Boss(member);
    EXPECT_EQ(state.boss.maxHp, "2000000");
    EXPECT_EQ(state.boss.remainingHp, "2000000");
    EXPECT_FALSE(state.boss.killed);
    EXPECT_EQ(state.boss.weekKey, "2026-03-02");
    EXPECT_EQ(state.boss.weeklyResetAt, "2026-03-09T09:00:00Z");
    // Stops the test if an optional part is absent, as the lines below dereference them.
    ASSERT_TRUE(state.fight && state.milestones && state.unlocked && state.claimed && state.members);
    EXPECT_EQ(state.milestones->size(), 3u);
    EXPECT_TRUE(state.unlocked->empty());
    EXPECT_EQ(state.attemptsPerDay, 3);

    // The guild grows mid-week; its pool waits for the next week.
    Exec("UPDATE guilds SET level = 5 WHERE id = 'g1'");
    EXPECT_EQ(Boss(member).boss.maxHp, "2000000");
    Later(7 * 24 * 3600, member);
    GuildBossStateResponse next = Boss(member);
    // The new week takes the level as it is now: 1,000,000 + 4 × 500,000.
    EXPECT_EQ(next.boss.maxHp, "3000000");
    EXPECT_EQ(next.boss.weekKey, "2026-03-09");

    Player outsider = NewGuildPlayer();
    // All four requests are sent while the list is built, before the first check. The bodies are
    // well formed, so the refusal can only be about membership.
    for (Response refused : {Get("/guild/boss", outsider.device.idToken), Submit(outsider, "5"), Sweep(outsider),
                             ClaimMilestone(outsider, 0)}) {
        EXPECT_EQ(refused.status, 403) << refused.body;
        EXPECT_EQ(ErrorOf(refused), "not_in_guild");
    }
}

TEST_F(GuildBossServer, SpendsAnAttemptAtEachSubmitAndRefusesAFourthUntilTheGameDayTurns) {
    for (int used = 1; used <= 3; ++used) {
        // The third attempt is a sweep, which shows that sweeps and submits draw on the same three
        // a day. It has to follow a submit, as a sweep needs a run to repeat.
        Response run = used == 3 ? Sweep(member) : Submit(member, "100000");
        ASSERT_EQ(run.status, 200) << run.body;
        EXPECT_EQ(Read<GuildBossStateResponse>(run).attemptsUsed, used);
    }
    for (Response refused : {Submit(member, "100000"), Sweep(member)}) {
        EXPECT_EQ(refused.status, 409);
        EXPECT_EQ(ErrorOf(refused), "no_attempts_left");
    }
    // Three times 100,000 taken from 2,000,000; the two refused calls took nothing off.
    EXPECT_EQ(Boss(member).boss.remainingHp, "1700000");
    // Another member's attempts are their own.
    EXPECT_EQ(Submit(master, "1").status, 200);
    // 08:59 UTC tomorrow is still today's game day; 09:00 is the next.
    Later(22 * 3600 + 59 * 60, member);
    // The day began at 10:00, so 22 hours 59 minutes later it is 08:59.
    EXPECT_EQ(ErrorOf(Submit(member, "1")), "no_attempts_left");
    // Exactly 09:00, so the boundary itself already belongs to the new day.
    Later(60, member);
    ASSERT_EQ(Submit(member, "1").status, 200);
    EXPECT_EQ(Boss(member).attemptsUsed, 1);
}

TEST_F(GuildBossServer, ReadsTheDamageAsAWholeDecimalAndCreditsNoMoreThanARunCanDeal) {
    struct Case {
        const char* damage;
        int status;
        const char* credited;
    };
    // The number of twenty nines does not fit in 64 bits and is refused, not cut down. The largest
    // 64-bit value does parse, and is then credited as maxRunDamage. Zero is a valid run.
    for (auto [damage, status, credited] : {Case{"abc", 400, ""},
                                            {"-5", 400, ""},
                                            {"1.5", 400, ""},
                                            {" 12", 400, ""},
                                            {"", 400, ""},
                                            {"99999999999999999999", 400, ""},
                                            {"0", 200, "0"},
                                            {"9223372036854775807", 200, "1000000000"}}) {
        // Clears what earlier cases spent, so that the count of zero after a refusal speaks for
        // this case alone.
        Exec("DELETE FROM guild_boss_attempts");
        Response reply = Submit(member, damage);
        EXPECT_EQ(reply.status, status) << damage << ": " << reply.body;
        if (status != 200) {
            EXPECT_EQ(ErrorOf(reply), "bad_damage");
            EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_boss_attempts"), 0) << "a refused body spends nothing";
            continue;
        }
        EXPECT_EQ(Read<GuildBossStateResponse>(reply).lastDamage, credited) << damage;
    }
}

TEST_F(GuildBossServer, PaysContributionAndGuildExperienceForEveryRun) {
    struct Case {
        const char* damage;
        int32_t gained;
    };
    // A guild of level 3 holds at least two levels' experience.
    Exec("UPDATE guilds SET exp = 2000 WHERE id = 'g1'");
    int64_t total = 0;
    // 50,000 is worth 5 points and is raised to the minimum of 10; 1,234,567 gives 123 with the
    // fraction dropped; 9,000,000 would give 900 and is held at 300.
    for (auto [damage, gained] : {Case{"50000", 10}, {"1234567", 123}, {"9000000", 300}}) {
        // Keeps the daily limit out of this test, however many cases the table holds.
        Exec("DELETE FROM guild_boss_attempts WHERE uid = ?", member.device.uid);
        Response reply = Submit(member, damage);
        ASSERT_EQ(reply.status, 200) << reply.body;
        auto state = Read<GuildBossStateResponse>(reply);
        total += gained;
        EXPECT_EQ(state.contributionGained, gained) << damage;
        EXPECT_EQ(state.contribution, total) << "the reply carries the true contribution";
        EXPECT_EQ(ContributionOf(member), total);
    }
    // Three runs of 400 experience from 2000: the threshold of level 4 crossed.
    EXPECT_EQ(Count("SELECT level FROM guilds WHERE id = 'g1'"), 4);
    // Experience is a running total that a new level does not reduce: 2000 + 3 × 400 = 3200, past
    // the 3000 for level 4 and short of the 4000 for level 5.
    EXPECT_EQ(Count("SELECT exp FROM guilds WHERE id = 'g1'"), 3200);
    // Even a read of the boss says what the member holds.
    EXPECT_EQ(Boss(member).contribution, total);
}

TEST_F(GuildBossServer, SweepsRepeatTheLastRealRun) {
    Response none = Sweep(member);
    EXPECT_EQ(none.status, 409);
    EXPECT_EQ(ErrorOf(none), "no_previous_run");
    ASSERT_EQ(Submit(member, "300000").status, 200);
    auto swept = Read<GuildBossStateResponse>(Sweep(member));
    // The run and its sweep both count towards the week, 300,000 each, while lastDamage stays that
    // of the run. Had it taken the sum, the next sweep would deal double.
    EXPECT_EQ(swept.myDamage, "600000");
    EXPECT_EQ(swept.lastDamage, "300000") << "a sweep is no run of its own";
    EXPECT_EQ(swept.contributionGained, 30);
    // A run of no damage is the last run, which leaves nothing to sweep.
    ASSERT_EQ(Submit(member, "0").status, 200);
    // Submit, sweep and submit make three calls on an allowance of three, yet the reply names the
    // missing run, so that reason has to come ahead of a spent allowance.
    EXPECT_EQ(ErrorOf(Sweep(member)), "no_previous_run");
}

TEST_F(GuildBossServer, UnlocksMilestonesByTheShareDealtForEachMemberToClaimOnce) {
    EXPECT_EQ(ErrorOf(ClaimMilestone(member, 0)), "milestone_locked");
    // Three milestones are numbered 0 to 2. An index outside them is a bad request, unlike a valid
    // one that is still locked.
    for (int32_t outside : {-1, 3}) {
        Response refused = ClaimMilestone(member, outside);
        EXPECT_EQ(refused.status, 400) << outside;
    }
    // 10% of 2,000,000 is reached exactly; 50% not yet.
    ASSERT_EQ(Submit(master, "200000").status, 200);
    // The master dealt the damage and the member claims, so unlocking is shared by the guild. The
    // stored 0.1f lies slightly above a tenth, so a plain comparison in double would miss 200,000
    // of 2,000,000; this pins that reaching the share exactly is enough.
    Response claimed = ClaimMilestone(member, 0);
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    auto state = Read<GuildBossStateResponse>(claimed);
    EXPECT_EQ(state.unlocked, std::vector<int32_t>{0});
    EXPECT_EQ(state.claimed, std::vector<int32_t>{0});
    EXPECT_EQ(state.contributionGained, 200);
    EXPECT_EQ(state.contribution, 200);
    EXPECT_EQ(ErrorOf(ClaimMilestone(member, 0)), "already_claimed");
    // Milestone 1 asks for half the pool, 1,000,000, and 200,000 has been dealt.
    EXPECT_EQ(ErrorOf(ClaimMilestone(member, 1)), "milestone_locked");
    EXPECT_EQ(ContributionOf(member), 200);
    // The master's claim is theirs.
    EXPECT_EQ(ClaimMilestone(master, 0).status, 200);

    // The pool is spent: killed, nothing left, and the week's total saturates rather than wraps.
    Exec("UPDATE guild_boss_weeks SET dealt = 9223372036854775000");
    // The total stands 807 below the largest 64-bit value, so adding this run in full would
    // overflow.
    ASSERT_EQ(Submit(member, "1000000000").status, 200);
    GuildBossStateResponse killed = Boss(member);
    EXPECT_TRUE(killed.boss.killed);
    EXPECT_EQ(killed.boss.remainingHp, "0");
    EXPECT_EQ(Count("SELECT dealt FROM guild_boss_weeks"), INT64_MAX);
    EXPECT_EQ(killed.unlocked, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(ClaimMilestone(member, 2).status, 200);
}

TEST_F(GuildBossServer, ListsTheMembersByTheirDamageThisWeek) {
    ASSERT_EQ(Submit(member, "500").status, 200);
    ASSERT_EQ(Submit(master, "200").status, 200);
    ASSERT_EQ(Submit(master, "400").status, 200);
    GuildBossStateResponse state = Boss(member);
    ASSERT_TRUE(state.members);
    ASSERT_EQ(state.members->size(), 2u);
    const GuildMemberInfo& first = state.members->at(0);
    // The master leads with 200 + 400 = 600, although neither run alone beats the member's 500:
    // the order goes by the week's sum.
    EXPECT_EQ(first.playerId, master.device.uid);
    EXPECT_EQ(first.damage, "600");
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.level, 40);
    EXPECT_EQ(first.rank, 2);
    EXPECT_FALSE(first.name.empty());
    EXPECT_EQ(state.members->at(1).damage, "500");
    EXPECT_EQ(state.myDamage, "500");
    // 500 damage is worth less than one point, so this is the minimum for a run.
    EXPECT_EQ(state.contribution, 10);
    // A new week starts everyone again.
    Later(7 * 24 * 3600, member);
    EXPECT_EQ(Boss(member).myDamage, "0");
}

TEST_F(GuildBossServer, RanksGuildsByTheWeeksDamage) {
    AddGuild("g2", 2, true, true);
    AddGuild("g3");
    Player other = NewGuildPlayer();
    Join(other, "g2");
    Player idle = NewGuildPlayer();
    Join(idle, "g3");
    ASSERT_EQ(Submit(member, "100").status, 200);
    ASSERT_EQ(Submit(other, "900").status, 200);
    // Reading the boss fixes the week's pool for g3 with nothing dealt, so the board has to leave
    // out guilds at zero rather than count on their being unknown.
    ASSERT_EQ(Get("/guild/boss", idle.device.idToken).status, 200) << "a guild that dealt nothing is not ranked";

    auto board = Read<GuildRaidLeaderboardResponse>(Get("/guild/boss/leaderboard", member.device.idToken));
    ASSERT_EQ(board.leaderboard.size(), 2u);
    const GuildRaidLeaderboardEntry& top = board.leaderboard[0];
    EXPECT_EQ(top.name, "Guild g2");
    EXPECT_EQ(top.totalDamage, "900");
    // Ranks start at 1, which leaves 0 free to mean unranked, as for the idle guild below.
    EXPECT_EQ(top.actualRank, 1);
    EXPECT_EQ(top.iconId, 2);
    EXPECT_EQ(top.level, 2);
    EXPECT_EQ(top.members, 1);
    EXPECT_EQ(top.memberCap, 12) << "a house guild that always has room shows its level's limit until it fills";
    EXPECT_FALSE(top.killed);
    EXPECT_EQ(board.leaderboard[1].members, 2);
    EXPECT_EQ(board.myGuildId, "g1");
    EXPECT_EQ(board.myRank, 2);
    EXPECT_EQ(board.myDamage, "100");

    auto idleBoard = Read<GuildRaidLeaderboardResponse>(Get("/guild/boss/leaderboard", idle.device.idToken));
    EXPECT_EQ(idleBoard.myGuildId, "g3");
    EXPECT_EQ(idleBoard.myRank, 0);
    EXPECT_EQ(idleBoard.myDamage, "0");
    Player outsider = NewGuildPlayer();
    // A player without a guild may read the board, though the boss itself refuses them; their own
    // guild id comes back empty.
    auto outside = Read<GuildRaidLeaderboardResponse>(Get("/guild/boss/leaderboard", outsider.device.idToken));
    EXPECT_EQ(outside.myGuildId, "");
    EXPECT_EQ(outside.leaderboard.size(), 2u);
}

} // namespace
} // namespace ostras::server
