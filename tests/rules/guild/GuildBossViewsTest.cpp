/*
 * Checks how the guild boss views turn amounts sent as text into numbers, a share of the boss's
 * pool and a decision on sweeping. Text that is not a whole number counts as 0, and the other
 * results build on that: an unreadable maximum gives a share of 0.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "rules/guild/GuildRecords.h"

namespace ostras {
namespace {

// One sign and blanks around the number are accepted. One past the largest 64-bit value gives 0,
// not the nearest limit.
TEST(GuildAmounts, ReadWholeDecimalsAndGiveZeroForAnythingElse) {
    struct Case {
        const char* text;
        int64_t value;
    };
    for (auto [text, value] : {Case{"1500", 1500},
                               {" 42\t", 42},
                               {"+7", 7},
                               {"-12", -12},
                               {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                               {"9223372036854775808", 0},
                               {"", 0},
                               {"  ", 0},
                               {"abc", 0},
                               {"12abc", 0},
                               {"1 2", 0},
                               {"+-3", 0},
                               {"++3", 0},
                               {"1.5", 0}})
        EXPECT_EQ(GuildAmountOf(text), value) << '"' << text << '"';
}

TEST(GuildBossViews, TheShareOfThePoolLeftStaysWithinZeroAndOne) {
    struct Case {
        const char* max;
        const char* remaining;
        double fraction;
    };
    // A maximum of 0 or less gives 0.0, so nothing is divided by it, and 250 of 100 is cut to 1.0.
    for (auto [max, remaining, fraction] : {Case{"0", "10", 0.0},
                                            {"-5", "1", 0.0},
                                            {"junk", "1", 0.0},
                                            {"100", "250", 1.0},
                                            {"100", "-1", 0.0},
                                            {"8000000000000000000", "2000000000000000000", 0.25}}) {
        GuildBossInfo boss;
        boss.maxHp = max;
        boss.remainingHp = remaining;
        EXPECT_DOUBLE_EQ(boss.HpFraction(), fraction) << remaining << " of " << max;
    }
}

TEST(GuildBossViews, ASweepNeedsARealRunAndAnAttemptLeft) {
    GuildBossStateResponse state;
    state.lastDamage = "500";
    // attemptsPerDay keeps its default, which the results show to be 3: two used still allow a
    // sweep, three leave none.
    state.attemptsUsed = 2;
    EXPECT_TRUE(state.CanSweep());
    state.attemptsUsed = 3;
    EXPECT_FALSE(state.CanSweep());
    EXPECT_EQ(state.AttemptsLeft(), 0);
    state.attemptsUsed = 0;
    state.lastDamage = "0";
    EXPECT_FALSE(state.CanSweep());

    EXPECT_FALSE(state.IsUnlocked(0)) << "a missing list holds nothing";
    // The list holds indexes, not flags by position: {0, 2} has two entries, yet 2 is unlocked and
    // 1 is not.
    state.unlocked = std::vector<int32_t>{0, 2};
    state.claimed = std::vector<int32_t>{};
    EXPECT_TRUE(state.IsUnlocked(2));
    EXPECT_FALSE(state.IsUnlocked(1));
    EXPECT_FALSE(state.IsClaimed(0));
}

} // namespace
} // namespace ostras
