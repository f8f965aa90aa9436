/*
 * Tests the read-only views over guild replies, whose amounts arrive as text and whose lists may
 * be missing. GuildAmountOf does the parsing, and the damage, pool and sweep views give results
 * that follow from it, so its rule of 0 for unreadable text reaches them all. Two tests read
 * replies from JSON; the others fill the records by hand.
 */
#include "rules/guild/GuildRecords.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "base/Json.h"

namespace ostras {
namespace {

// Both ends of the 64-bit range are read exactly, and one step past the top gives 0 instead of
// wrapping. A sign needs digits behind it, and a second sign, a fraction or a hex prefix spoils
// the whole text: "12abc" gives 0, not 12.
TEST(GuildAmountOf, ReadsAWholeSignedNumberAndGivesNoneForAnythingElse) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* text;
        int64_t value;
    };
    for (auto [text, value] : {Case{"", 0},
                               {"42", 42},
                               {"  42\t\n", 42},
                               {"-7", -7},
                               {"+7", 7},
                               {"9223372036854775807", MAX},
                               {"-9223372036854775808", MIN},
                               {"9223372036854775808", 0},
                               {"12abc", 0},
                               {"1 2", 0},
                               {"+-3", 0},
                               {"--3", 0},
                               {"+", 0},
                               {"1.5", 0},
                               {"0x10", 0}})
        EXPECT_EQ(GuildAmountOf(text), value) << '"' << text << '"';
}

TEST(GuildBossViews, ReadTheTextAmountsAndKeepTheHpShareInsideTheBar) {
    GuildBossInfo boss;
    // Both amounts are still at their defaults here, and a maximum of 0 must give 0.0, not the
    // result of 0 divided by 0.
    EXPECT_EQ(boss.HpFraction(), 0.0) << "a pool of none";
    boss.maxHp = "4000000000000";
    boss.remainingHp = "1000000000000";
    EXPECT_EQ(boss.MaxHp(), 4'000'000'000'000);
    EXPECT_DOUBLE_EQ(boss.HpFraction(), 0.25);
    // More left than the maximum is cut to a full bar, and a negative rest to an empty one.
    boss.remainingHp = "5000000000000";
    EXPECT_EQ(boss.HpFraction(), 1.0);
    boss.remainingHp = "-5";
    EXPECT_EQ(boss.HpFraction(), 0.0);
    // One point dealt off a pool past a float's 24 bits still shows the bar short of full.
    boss.maxHp = "16777217";
    // 16777217 is 2^24 + 1, which a float rounds to 16777216; dividing in float would therefore
    // give exactly 1.0.
    boss.remainingHp = "16777216";
    EXPECT_LT(boss.HpFraction(), 1.0);
}

TEST(GuildBossViews, SweepNeedsARealRunAndAnAttemptLeft) {
    struct Case {
        const char* lastDamage;
        int32_t used;
        int32_t perDay;
        bool canSweep;
        int32_t left;
    };
    // Five used of three leaves 0 attempts, not -2. Unreadable damage counts as no run and blocks
    // the sweep, but AttemptsLeft does not depend on damage and still gives 3.
    for (auto [lastDamage, used, perDay, canSweep, left] : {Case{"0", 0, 3, false, 3},
                                                            {"1200", 0, 3, true, 3},
                                                            {"1200", 2, 3, true, 1},
                                                            {"1200", 3, 3, false, 0},
                                                            {"1200", 5, 3, false, 0},
                                                            {"junk", 0, 3, false, 3}}) {
        GuildBossStateResponse reply;
        reply.lastDamage = lastDamage;
        reply.attemptsUsed = used;
        reply.attemptsPerDay = perDay;
        EXPECT_EQ(reply.CanSweep(), canSweep) << lastDamage << " after " << used << " of " << perDay;
        EXPECT_EQ(reply.AttemptsLeft(), left) << used << " of " << perDay;
    }
}

TEST(GuildBossViews, TellsAMissingListFromAnEmptyOneAndReadsMilestones) {
    // The lists are not in this text, so they are absent, and asking for an unlocked milestone
    // answers false instead of failing. The blanks around 77 are dropped when the amount is read,
    // not when the JSON is.
    auto left = json::Read<GuildBossStateResponse>(R"({"myDamage":" 77 ","lastDamage":"12"})");
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->fight);
    EXPECT_FALSE(left->members);
    EXPECT_FALSE(left->milestones);
    EXPECT_FALSE(left->IsUnlocked(0));
    EXPECT_EQ(left->MyDamage(), 77);
    EXPECT_EQ(left->LastDamage(), 12);

    auto sent = json::Read<GuildBossStateResponse>(
        R"({"fight":{"seconds":20},"members":[],"milestones":[0.25,0.5],"unlocked":[0,1],"claimed":[1]})");
    ASSERT_TRUE(sent);
    ASSERT_TRUE(sent->fight);
    EXPECT_EQ(sent->fight->seconds, 20.0f);
    // The text gives only seconds, so the interval keeps its default of one second.
    EXPECT_EQ(sent->fight->hitIntervalSeconds, 1.0f);
    ASSERT_TRUE(sent->members);
    EXPECT_TRUE(sent->members->empty());
    EXPECT_TRUE(sent->IsUnlocked(1));
    EXPECT_FALSE(sent->IsUnlocked(2));
    // claimed is [1], which means that milestone 1 is claimed, not that the entry at position 0 is
    // set.
    EXPECT_FALSE(sent->IsClaimed(0));
    EXPECT_TRUE(sent->IsClaimed(1));
}

TEST(GuildStateViews, ClampTheRankAndReadTheBoardsDamage) {
    struct Case {
        int32_t rank;
        GuildRank clamped;
        bool master;
    };
    // Ranks below 0 count as Member and those above 2 as Master. IsMaster goes along with the
    // clamped rank, so a 5 is a master too.
    for (auto [rank, clamped, master] : {Case{-1, GuildRank::Member, false},
                                         {0, GuildRank::Member, false},
                                         {1, GuildRank::Elder, false},
                                         {2, GuildRank::Master, true},
                                         {5, GuildRank::Master, true}}) {
        GuildStateResponse state;
        state.myRank = rank;
        EXPECT_EQ(state.MyRank(), clamped) << rank;
        EXPECT_EQ(state.IsMaster(), master) << rank;
        // A member's entry has to clamp its rank the same way as the player's own state.
        EXPECT_EQ(GuildMemberInfo{.rank = rank}.Rank(), clamped) << rank;
    }
    EXPECT_EQ(GuildMemberInfo{.damage = "123456789012"}.Damage(), 123'456'789'012);
    EXPECT_EQ(GuildMemberInfo{}.Damage(), 0);
}

} // namespace
} // namespace ostras
