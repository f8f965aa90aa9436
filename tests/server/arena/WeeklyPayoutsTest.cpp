/*
 * Checks the weekly reward table for rows that cannot be paid, then plays a week's turn against a
 * running server. No test calls the payout itself: the clock is moved past the turn and the next
 * ordinary request sets it off. Standings therefore have to be in place before the clock moves,
 * and what was paid is read back through the inbox, the title list and the payouts table.
 */
#include "server/arena/WeeklyPayouts.h"

#include <gtest/gtest.h>

#include "rules/liveops/Mail.h"
#include "rules/progression/TitleList.h"
#include "tests/server/arena/ArenaHarness.h"

namespace ostras::server {
namespace {

// The label is built from the places, so Tier(2, 10, "gold", 5) is labelled "#2-10". An empty
// titleId means the row grants no title.
WeeklyRewardTier Tier(int32_t first, int32_t last, std::string rewardId, int32_t quantity, std::string titleId = {}) {
    return {.rankLabel = fmt::format("#{}-{}", first, last),
            .firstRank = first,
            .lastRank = last,
            .rewardId = std::move(rewardId),
            .quantity = quantity,
            .titleId = std::move(titleId)};
}

TEST(WeeklyRewardProblem, RefusesRowsThatCouldNotBePaidAsWritten) {
    struct Case {
        std::vector<WeeklyRewardTier> arena;
        const char* problem;
    };
    // A null problem marks a table that must be accepted. Rows 1 to 5 and 5 to 9 clash because
    // both cover place 5, while 1 to 1 followed by 2 to 10 is fine. The last two cases differ just
    // in the title: without one the row pays nothing, with an unknown one the complaint is about
    // the title.
    for (const auto& [arena, problem] : std::vector<Case>{
             {{Tier(1, 1, "diamond", 10, "arena_champion"), Tier(2, 10, "gold", 5)}, nullptr},
             {{Tier(0, 1, "diamond", 10)}, "covers places 0 to 1"},
             {{Tier(3, 2, "diamond", 10)}, "covers places 3 to 2"},
             {{Tier(1, 5, "diamond", 10), Tier(5, 9, "gold", 1)}, "inside the row before"},
             {{Tier(1, 1, "diamond", 0)}, "pays 0 of"},
             {{Tier(1, 1, "", 0)}, "pays nothing"},
             {{Tier(1, 1, "", 0, "arena_emperor")}, "does not define"},
         }) {
        std::optional<std::string> found = WeeklyRewardProblem({.arena = arena, .crucible = {}});
        if (!problem) {
            // The message is evaluated only when the check fails, which is when `found` holds a
            // value, so the dereference is sound.
            EXPECT_FALSE(found) << *found;
        } else {
            ASSERT_TRUE(found) << problem;
            EXPECT_NE(found->find(problem), std::string::npos) << *found;
            EXPECT_TRUE(found->starts_with("arena/weekly_rewards.json: arena[")) << *found;
        }
    }
}

class WeeklyPayouts : public ArenaHarness {
protected:
    void SetUp() override {
        // Monday 10:00 UTC: the game week turned at 09:00.
        tables.weeklyRewards = {.arena = {Tier(1, 1, "diamond", 500, "arena_champion"), Tier(2, 3, "arena_medal", 40)},
                                .crucible = {Tier(1, 2, "gold", 9000)}};
        // The base class brings the server up, so the reward table has to be filled in before this
        // call.
        ArenaHarness::SetUp();
    }

    /// The weekly mails, or those of one board.
    std::vector<MailEntry> Inbox(Player& player, std::string_view title = "Weekly") {
        // Tests move the clock by a week between calls, so the token is renewed before it is used.
        Renew(player);
        Response reply = Get("/mail/inbox", player.device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<MailEntry> weekly;
        // The default prefix takes in both "Weekly arena reward" and "Weekly Crucible reward";
        // other mail is left out of the counts.
        for (MailEntry& mail : Read<MailInboxResponse>(reply).mails)
            if (mail.title.starts_with(title)) weekly.push_back(std::move(mail));
        return weekly;
    }

    std::vector<std::string> Titles(Player& player) {
        Renew(player);
        auto list = Read<TitleListResponse>(Get("/title/list", player.device.idToken));
        std::vector<std::string> ids;
        for (const ServerTitle& title : list.titles.value_or(std::vector<ServerTitle>{})) ids.push_back(title.titleId);
        return ids;
    }

    // The score goes straight into the week of 2 March, the one the harness starts in, whatever
    // the clock says when this is called.
    void Score(const Player& player, int64_t damage) {
        Exec("INSERT INTO crucible_scores (uid, damage, week_key, at) VALUES (?, ?, '2026-03-02', 0)",
             player.device.uid, damage);
    }
};

TEST_F(WeeklyPayouts, TheTurnOfTheWeekMailsEachPlacedPlayerOnceAndGrantsTitles) {
    // The first call of this week paid last week, when nobody was ranked.
    Player first = NewArenaPlayer();
    Player second = NewArenaPlayer();
    Player third = NewArenaPlayer();
    Player fourth = NewArenaPlayer();
    GiveProfile(first, 2000);
    GiveProfile(second, 1500);
    GiveProfile(third, 1400);
    GiveProfile(fourth, 1300);
    Score(fourth, 700);
    Score(fourth, 50);
    Score(third, 300);
    EXPECT_TRUE(Inbox(first).empty());

    // From Monday 10:00 to the next Monday 10:00, one hour past the turn.
    Advance(7 * 24 * 3600.0);
    std::vector<MailEntry> mails = Inbox(first);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].title, "Weekly arena reward");
    EXPECT_EQ(mails[0].reward_item_id, "diamond");
    EXPECT_EQ(mails[0].reward_quantity, 500);
    EXPECT_NE(mails[0].body.find("#1"), std::string::npos) << mails[0].body;
    EXPECT_EQ(Titles(first), std::vector<std::string>{"arena_champion"});

    // Places 2 and 3 share a row, and each gets the full 40 rather than a part of it.
    for (Player* player : {&second, &third}) {
        mails = Inbox(*player, "Weekly arena");
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].reward_item_id, "arena_medal");
        EXPECT_EQ(mails[0].reward_quantity, 40);
        EXPECT_TRUE(Titles(*player).empty());
    }
    std::vector<MailEntry> crucible = Inbox(third);
    // One mail for third place in the arena and one for second in the Crucible, where 300 stands
    // behind the fourth player's scores.
    ASSERT_EQ(crucible.size(), 2u);
    EXPECT_EQ(Inbox(fourth).size(), 1u);
    EXPECT_EQ(Inbox(fourth)[0].title, "Weekly Crucible reward");
    // Three arena places and two Crucible places make five. The rows carry the key of the week
    // that ended, not of the week in which they were paid.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM arena_weekly_payouts WHERE week_key = '2026-03-02'"), 5);

    // Later calls of the same week pay nothing more, even once the board has moved.
    Exec("UPDATE arena_profiles SET rating = 9000 WHERE uid = ?", fourth.device.uid);
    // The fourth player would now lead the arena, but an hour more is still the same week, so
    // neither they nor the first player gets another mail.
    Advance(3600);
    EXPECT_EQ(Inbox(fourth).size(), 1u);
    EXPECT_EQ(Inbox(first).size(), 1u);
}

TEST_F(WeeklyPayouts, ABoardEmptyAtTheTurnIsNotPaidFromTheNextWeeksStandings) {
    Player watcher = NewArenaPlayer();
    Advance(7 * 24 * 3600.0);
    // This request meets the turn while the board is still empty. It has to come before the late
    // profile is given, or the test would no longer show that an empty week stays unpaid.
    EXPECT_TRUE(Inbox(watcher).empty());
    Player late = NewArenaPlayer();
    GiveProfile(late, 3000);
    EXPECT_TRUE(Inbox(late).empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM arena_weekly_payouts"), 0);
}

} // namespace
} // namespace ostras::server
