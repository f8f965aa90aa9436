/*
 * Checks the day and week keys that quest periods are named by, then the quest and milestone
 * tables. A week's key is the date of its Monday, and it can be worked out from a moment or from a
 * day key with the same result. Quests are looked up by id alone, which works only while ids are
 * unique across both periods.
 */
#include "rules/liveops/Quests.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

// The result is dereferenced without a check, so callers must pass a real calendar date. The
// default hour is noon, well away from the change of day.
DateTime GameMoment(int year, int month, int day, int hour = 12) {
    return *DateTime::FromCalendar(year, month, day, hour);
}

TEST(QuestPeriods, AWeekIsKeyedByItsMondayNotByItsIsoNumber) {
    struct Case {
        DateTime at;
        const char* day;
        const char* week;
    };
    for (auto [at, day, week] : {
             Case{GameMoment(2026, 3, 2), "2026-03-02", "2026-03-02"},    // a Monday is its own week
             Case{GameMoment(2026, 3, 8), "2026-03-08", "2026-03-02"},    // Sunday ends it
             Case{GameMoment(2026, 3, 9, 0), "2026-03-09", "2026-03-09"}, // the next begins at midnight
             Case{GameMoment(2026, 1, 1), "2026-01-01", "2025-12-29"},    // back across the year
             Case{GameMoment(2024, 3, 1), "2024-03-01", "2024-02-26"},    // and across a leap February
         }) {
        EXPECT_EQ(QuestDayKey(at), day);
        EXPECT_EQ(QuestWeekKey(at), week) << day;
        // Deriving the week from the day's text must agree with deriving it from the moment.
        EXPECT_EQ(QuestWeekKeyOfDay(day), week) << day;
    }
    // The parser wants zero-padded fields and a date that exists, so 30 February is refused and
    // not rolled over into March.
    for (const char* bad : {"", "2026-3-2", "2026-02-30", "yesterday"}) EXPECT_FALSE(QuestWeekKeyOfDay(bad)) << bad;
}

TEST(QuestTables, IdsAreUniqueAndFoundInTheirOwnPeriod) {
    EXPECT_EQ(QuestsOf(QuestType::Daily).size(), 12u);
    EXPECT_EQ(QuestsOf(QuestType::Weekly).size(), 11u);
    for (const QuestType type : {QuestType::Daily, QuestType::Weekly}) {
        for (const QuestDef& quest : QuestsOf(type)) {
            std::optional<QuestDef> found = FindQuest(quest.id);
            ASSERT_TRUE(found) << quest.id;
            // If a daily and a weekly quest shared an id, one of the two lookups would return the
            // wrong type and fail here.
            EXPECT_EQ(found->type, type) << quest.id;
            EXPECT_EQ(found->description, quest.description) << quest.id;
        }
    }
    EXPECT_FALSE(FindQuest("d_nothing"));
    EXPECT_EQ(FindQuest("d_kill")->targetCount, 50);
    EXPECT_EQ(FindQuest("w_kill")->itemRewardQty, 6000);

    EXPECT_EQ(MilestoneKey(QuestType::Daily, 20), "d_ms_20");
    EXPECT_EQ(MilestoneKey(QuestType::Weekly, 100), "w_ms_100");
    EXPECT_EQ(QuestTypeNamed(QuestTypeName(QuestType::Weekly)), QuestType::Weekly);
    // Type names are matched with their case, so the lower-case form is not found.
    EXPECT_FALSE(QuestTypeNamed("weekly"));
    std::optional<MilestoneReward> forty = FindMilestone(DefaultMilestones(QuestType::Daily), 40);
    ASSERT_TRUE(forty);
    EXPECT_EQ(forty->itemId, "divine_soul");
    // A milestone is found only at its exact points; 30 is not moved to a neighbour such as 40.
    EXPECT_FALSE(FindMilestone(DefaultMilestones(QuestType::Daily), 30));
}

} // namespace
} // namespace ostras
