/*
 * Checks how idle rewards go from a chapter and stage to rates, and from a rate and elapsed time
 * to an amount. Elapsed time is limited first, the rate is applied per minute, and the result is
 * cut to a whole number. The pay table holds the same rates worked out beforehand for each chapter
 * and stage, so its lookups are compared with the direct calculation.
 */
#include "rules/liveops/IdleReward.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(IdleRewardRules, RatesFollowTheChapterAndFallBackWhenItGivesNone) {
    ChapterDataSO first{.chapterName = "Causeway"};
    // Zero and negative bases both count as no rate given, and each has its own fallback: 10 gold
    // and 5 experience.
    ChapterDataSO poor{.chapterName = "Barren", .idleGoldBase = 0, .idleExpBase = -3};
    ChapterDataSO rich{.chapterName = "Vault", .idleGoldBase = 10, .idleExpBase = 2};
    struct Case {
        const ChapterDataSO* chapter;
        int stage;
        IdleRates rates;
    };
    for (auto [chapter, stage, rates] : {
             Case{&first, 0, {240, 240}}, // 1 × 8 × 100 × 0.3
             {&first, 3, {480, 480}},     // the reward factor is the root of the stage's place, 2 here
             {&rich, 8, {900, 180}},      // 3 × 10 × 30, 3 × 2 × 30
             {&poor, 0, {10, 5}},
             {nullptr, 4, {10, 5}},
         })
        EXPECT_EQ(IdleRatesOf(chapter, stage), rates) << (chapter ? chapter->chapterName : "none") << " " << stage;
}

TEST(IdleRewardRules, AmountsCountWholeMinutesOfAtMostADayAndTruncate) {
    // A negative span becomes zero, so a clock that runs backwards never yields a negative reward.
    EXPECT_EQ(IdleElapsedSeconds(-5.0), 0.0f) << "a last claim ahead of the clock";
    EXPECT_EQ(IdleElapsedSeconds(600.5), 600.5f);
    EXPECT_EQ(IdleElapsedSeconds(30 * 3600.0), IDLE_MAX_SECONDS);

    struct Case {
        int64_t rate;
        float seconds;
        double multiplier;
        int64_t amount;
    };
    // The rate is per minute and part of a minute counts: 90 seconds at 10 pays 15. Only the final
    // product is truncated, after the multiplier. A negative rate pays nothing.
    for (auto [rate, seconds, multiplier, amount] : {
             Case{240, 600.0f, 1.0, 2400},
             {10, 90.0f, 1.0, 15},
             {10, 90.0f, 1.25, 18}, // 18.75, truncated
             {7, 59.0f, 1.0, 6},    // 6.88
             {240, IDLE_MAX_SECONDS, 1.0, 240 * 1440},
             {240, 0.0f, 1.0, 0},
             {-10, 600.0f, 1.0, 0},
         })
        EXPECT_EQ(IdleAmount(rate, seconds, multiplier), amount) << rate << " for " << seconds << " s";

    // Fractions of a second are dropped, so 59.9 does not round up to a minute, and a full day
    // reads 24:00:00 without wrapping to zero.
    for (auto [seconds, text] : {std::pair{0.0f, "00:00:00"},
                                 {59.9f, "00:00:59"},
                                 {3661.0f, "01:01:01"},
                                 {IDLE_MAX_SECONDS, "24:00:00"},
                                 {-3.0f, "00:00:00"}})
        EXPECT_EQ(IdleElapsedText(seconds), text) << seconds;
}

TEST(IdleRewardRules, ThePayTableClampsPointersAsTheLadderDoes) {
    ChapterDataSO first{.chapterName = "Causeway", .totalStages = 3};
    ChapterDataSO second{.chapterIndex = 1, .chapterName = "Vault", .totalStages = 2};
    const IdlePayTable table = IdlePayTableOf({first, second});
    // The lines below index into the chapters, so a wrong count has to end the test here.
    ASSERT_EQ(table.chapters.size(), 2u);
    EXPECT_EQ(table.chapters[0].size(), 3u);
    EXPECT_EQ(table.Find(0, 2), IdleRatesOf(&first, 2));
    EXPECT_EQ(table.Find(1, 1), IdleRatesOf(&second, 1));
    // Chapter and stage are clamped separately: 7 becomes chapter 1, and 40 then becomes stage 1,
    // the last of that chapter's two.
    EXPECT_EQ(table.Find(7, 40), IdleRatesOf(&second, 1)) << "past the last chapter and stage";
    EXPECT_EQ(table.Find(-1, -4), IdleRatesOf(&first, 0));
    EXPECT_EQ(IdlePayTable{}.Find(0, 0), IdleRates{}) << "no tables: the fallback";
}

} // namespace
} // namespace ostras
