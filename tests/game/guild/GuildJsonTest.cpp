/*
 * Pins how guild values become words and times for the player: countdowns, rank titles, refusal
 * sentences and UTC timestamps. The first three are static conversions checked without any setup.
 * Reading a timestamp can depend on the device's offset, so that test's fixture installs its own
 * clock and resets the services afterwards.
 */
#include "game/guild/GuildJson.h"

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/Clock.h"
#include "engine/services/Services.h"

namespace ostras {
namespace {

using namespace std::chrono_literals;

// Smaller units are dropped, not rounded: 25h 30min gives "1d 1h". The exception is the bottom
// end, where 30s gives "1m" so that time still left does not read as over, while zero and negative
// spans give "0m".
TEST(GuildJsonCountdown, TruncatesIntoTheLargestTwoUnits) {
    struct Case {
        std::chrono::seconds span;
        const char* text;
    };
    // Only the first row names Case: it fixes the list's element type, and the bare braces after
    // it convert to that.
    for (auto [span, text] : {Case{0s, "0m"},
                              {-90s, "0m"},
                              {30s, "1m"},
                              {59min + 59s, "59m"},
                              {1h, "1h 0m"},
                              {2h + 59min + 59s, "2h 59m"},
                              {24h - 1s, "23h 59m"},
                              {25h + 30min, "1d 1h"},
                              {24h * 6 + 23h + 59min, "6d 23h"}})
        EXPECT_EQ(GuildJson::FormatCountdown(span), text) << span.count() << " s";
}

TEST(GuildJsonRanks, NameEachRankAndReadAnythingElseAsMember) {
    EXPECT_EQ(GuildJson::RankName(0), "Member");
    EXPECT_EQ(GuildJson::RankName(1), "Elder");
    EXPECT_EQ(GuildJson::RankName(2), "Master");
    EXPECT_EQ(GuildJson::RankName(7), "Member");
    EXPECT_EQ(GuildJson::RankName(-1), "Member");
}

TEST(GuildJsonErrors, GiveThePlayersWordsWithTheLevelOrAmountFilledIn) {
    struct Case {
        GuildErrorResponse error;
        const char* text;
    };
    // Amounts are grouped in thousands and may exceed 32 bits, as 12,345,678,901 does. A code
    // without a sentence of its own comes back verbatim, and an empty error reads like a null one.
    for (const auto& [error, text] :
         {Case{{}, "Something went wrong."},
          {{.error = "network"}, "Connection failed. Check your network."},
          {{.error = "level_too_low", .required = 20}, "Reach level 20 to create or join a guild."},
          {{.error = "applicant_level_too_low", .required = 35}, "They must reach level 35 to join."},
          {{.error = "not_enough_diamond", .needed = 5000}, "Not enough diamonds. You need 5,000."},
          {{.error = "not_enough_diamond", .needed = 12'345'678'901}, "Not enough diamonds. You need 12,345,678,901."},
          {{.error = "master_must_transfer"}, "Pass leadership to another member before leaving."},
          {{.error = "unlocked_before_join"}, "This reward unlocked before you joined the guild."},
          {{.error = "no_previous_run", .required = 4}, "Fight the boss once before sweeping."},
          {{.error = "notice_too_long"}, "The notice is too long."},
          {{.error = "bad_damage"}, "The run's damage could not be read."},
          {{.error = "guild_on_fire"}, "guild_on_fire"}})
        EXPECT_EQ(GuildJson::ErrorText(&error), text) << error.error;
    EXPECT_EQ(GuildJson::ErrorText(nullptr), "Something went wrong.");
}

/// Times read on a device whose clock runs two hours ahead of UTC.
class GuildJsonTimes : public testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<SteppedClock>();
        // Set before the move gives the clock away. At 120 minutes a zoneless 12:00 means 10:00
        // UTC, so reading it as UTC would show.
        clock->SetUtcOffsetMinutes(120);
        Services::Install({.clock = std::move(clock)});
    }
    void TearDown() override { Services::Reset(); }
};

TEST_F(GuildJsonTimes, ReadAZoneExactlyAndATimeWithoutOneAsTheDevicesWallClock) {
    struct Case {
        const char* text;
        const char* utc;
    };
    // 08:30 at -01:30 is 10:00 UTC. The bare date means local midnight, which is 22:00 UTC the day
    // before.
    for (auto [text, utc] : {Case{"2026-03-02T10:00:00Z", "2026-03-02T10:00:00Z"},
                             {" 2026-03-02T10:00:00.5Z ", "2026-03-02T10:00:00.5Z"},
                             {"2026-03-02T19:00:00+09:00", "2026-03-02T10:00:00Z"},
                             {"2026-03-02T08:30:00-01:30", "2026-03-02T10:00:00Z"},
                             {"2026-03-02T12:00:00", "2026-03-02T10:00:00Z"},
                             {"2026-03-02", "2026-03-01T22:00:00Z"}}) {
        const std::optional<DateTime> time = GuildJson::ToUtc(text);
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(time->ToIso8601(), utc) << text;
    }
    // 30 February and hour 25 have the right shape but do not exist; they yield nothing instead of
    // rolling over to a later time.
    for (const char* unreadable : {"", "soon", "2026-02-30T10:00:00Z", "2026-03-02T25:00:00Z"})
        EXPECT_FALSE(GuildJson::ToUtc(unreadable)) << unreadable;

    GuildStateResponse state{.rejoinAt = "2026-03-03T09:00:00Z", .weeklyResetAt = ""};
    EXPECT_EQ(state.RejoinAtUtc()->ToIso8601(), "2026-03-03T09:00:00Z");
    EXPECT_FALSE(state.WeeklyResetUtc());
}

} // namespace
} // namespace ostras
