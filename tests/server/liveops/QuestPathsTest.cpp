/*
 * Tests quest and milestone claims over HTTP. An upload brings the quest counters and the day they
 * belong to; a claim checks the counter in that record and books a row, and milestones count the
 * points of the booked rows. Replies add the reward to the uploaded wallet, which stays as it was
 * until the next upload. The tests therefore upload first, claim quests next and milestones last,
 * with the harness clock deciding which days are accepted.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/frame/PlayerSaveData.h"
#include "rules/frame/Settlement.h"
#include "rules/liveops/Quests.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A player whose uploads hold its quests, claiming them as the game's settlements do.
class QuestServer : public ServerHarness {
protected:
    /// Uploads a wallet of 9000 gold, 100 diamonds and 3 crystals, and quests of that game day with these
    /// counters.
    void Upload(const Device& device, std::string day, std::vector<std::pair<std::string, int32_t>> counters) {
        PlayerSaveData record;
        record.gold = 9000;
        record.diamond = 100;
        record.crystal = 3;
        // The week key is derived from the day so that the two agree; the day must be a valid
        // date, as the result is dereferenced unchecked. The 100 points are more than any test
        // here earns, which shows whether the server believes them.
        QuestSaveData quests{.dailyResetDate = day, .weeklyResetDate = *QuestWeekKeyOfDay(day), .dailyPoints = 100};
        for (auto& [id, value] : counters) {
            // Keys and values are parallel lists and must grow together.
            quests.progressKeys.push_back(id);
            quests.progressValues.push_back(value);
        }
        record.questData = quests;
        ASSERT_EQ(Save(device, *json::Write(record)).status, 200);
    }

    // Pass a settlement only when the test has to name it later; otherwise each claim gets a fresh
    // id, so a 409 means the quest was paid already.
    Response Claim(const Device& device, std::string id, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        return Post("/quest/claim", *json::Write(QuestClaimRequest{std::move(id)}), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    Response ClaimMilestone(const Device& device, std::string type, int threshold) {
        return Post("/quest/claim-milestone", *json::Write(QuestMilestoneClaimRequest{std::move(type), threshold}),
                    device.idToken, {{SETTLEMENT_HEADER, NewSettlement()}});
    }

    QuestClaimsResponse Claims(const Device& device) {
        return Read<QuestClaimsResponse>(Get("/quest/claims", device.idToken));
    }

    Random ids{43};
    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }
};

TEST_F(QuestServer, PaysAFinishedQuestOnceADayWithAllThreeBalances) {
    Device player = NewPlayer();
    Upload(player, "2026-03-02", {{"d_login", 1}, {"d_kill", 49}, {"w_login", 1}});

    Response paid = Claim(player, "d_login");
    ASSERT_EQ(paid.status, 200) << paid.body;
    QuestClaimResponse reply = Read<QuestClaimResponse>(paid);
    EXPECT_EQ(reply.gold, 9000);
    // 100 uploaded diamonds and the reward of 1200; gold and crystals are reported although the
    // claim leaves them alone.
    EXPECT_EQ(reply.diamond, 1300);
    EXPECT_EQ(reply.crystal, 3);
    EXPECT_EQ(reply.grantedItemId, "diamond");
    EXPECT_EQ(reply.grantedQuantity, 1200);

    struct Case {
        const char* id;
        int status;
    };
    // Paid already gives 409 and everything else 400: d_kill stands one short of its 50, w_login
    // needs more than one login, and d_dance is no quest.
    for (auto [id, status] : {Case{"d_login", 409}, Case{"d_kill", 400}, Case{"w_login", 400}, Case{"d_dance", 400}})
        EXPECT_EQ(Claim(player, id).status, status) << id;
    EXPECT_EQ(Post("/quest/claim", R"({"questId":"d_login"})", player.idToken).status, 400)
        << "a claim is a settlement: it carries its id";

    Device stranger = NewPlayer("device-b");
    ASSERT_EQ(Save(stranger, "{}").status, 200);
    EXPECT_EQ(Claim(stranger, "d_login").status, 400) << "a record without quests";
}

TEST_F(QuestServer, AClaimIsBookedUnderTheRecordsDayNoOlderThanYesterdayAndNeverAhead) {
    // The clock is set before the player is made, so that login and token belong to this time as
    // well.
    now = *DateTime::FromCalendar(2026, 3, 3, 8, 30); // still Monday's game day
    Device player = NewPlayer();
    Upload(player, "2026-03-02", {{"d_login", 1}, {"d_kill", 50}});
    ASSERT_EQ(Claim(player, "d_login").status, 200);

    // 09:00 UTC has passed, but the game stayed in its scene: its quests are still Monday's.
    Advance(45 * 60.0);
    EXPECT_EQ(Claim(player, "d_login").status, 409);
    EXPECT_EQ(Claim(player, "d_kill").status, 200);

    // Only this upload moves the record to the new day. Until then the clock had passed 09:00 but
    // d_login stayed paid, as its row is booked under the record's day.
    Upload(player, "2026-03-03", {{"d_login", 1}});
    EXPECT_EQ(Claim(player, "d_login").status, 200) << "a new day pays again";
    QuestClaimsResponse today = Claims(player);
    EXPECT_EQ(today.daily, (std::vector<std::string>{"d_login"}));
    // Monday's rows do not count here: d_login alone gives 10.
    EXPECT_EQ(today.dailyPoints, 10);

    // The game day is now 3 March, so these are two days old, one ahead and a week old. d_shrine
    // has not been claimed in this test, so nothing but the day can refuse it.
    for (const char* day : {"2026-03-01", "2026-03-04", "2026-02-24"}) {
        Upload(player, day, {{"d_login", 1}, {"d_shrine", 1}});
        EXPECT_EQ(Claim(player, "d_shrine").status, 400) << day;
    }
}

TEST_F(QuestServer, AMilestoneCountsThePointsOfPaidQuestsNotTheUploadedOnes) {
    Device player = NewPlayer();
    Upload(player, "2026-03-02", {{"d_login", 1}, {"d_shrine", 1}, {"d_loot", 1}, {"d_kill", 50}});
    EXPECT_EQ(ClaimMilestone(player, "Daily", 20).status, 400) << "the record says 100 points, the rows none";
    ASSERT_EQ(Claim(player, "d_login").status, 200);
    // Two paid quests of 10 points each reach the first milestone.
    ASSERT_EQ(Claim(player, "d_shrine").status, 200);

    Response twenty = ClaimMilestone(player, "Daily", 20);
    ASSERT_EQ(twenty.status, 200) << twenty.body;
    // The 1200 diamonds of d_login are not in this sum, since no upload has brought them.
    EXPECT_EQ(Read<QuestClaimResponse>(twenty).diamond, 100 + 1100) << "from the uploaded wallet";
    EXPECT_EQ(ClaimMilestone(player, "Daily", 20).status, 409);
    // The 20 points fall short of 40, while 30 below fails because no milestone has that
    // threshold. The type is matched with its case, so "daily" is refused.
    EXPECT_EQ(ClaimMilestone(player, "Daily", 40).status, 400);
    EXPECT_EQ(ClaimMilestone(player, "Weekly", 20).status, 400) << "the week's points are its own";
    EXPECT_EQ(ClaimMilestone(player, "Daily", 30).status, 400) << "no such milestone";
    EXPECT_EQ(ClaimMilestone(player, "daily", 20).status, 400);

    ASSERT_EQ(Claim(player, "d_loot").status, 200);
    ASSERT_EQ(Claim(player, "d_kill").status, 200);
    Response forty = ClaimMilestone(player, "Daily", 40);
    ASSERT_EQ(forty.status, 200) << forty.body;
    QuestClaimResponse souls = Read<QuestClaimResponse>(forty);
    EXPECT_EQ(souls.grantedItemId, "divine_soul");
    EXPECT_EQ(souls.grantedQuantity, 10);
    EXPECT_EQ(souls.diamond, 100) << "an item is not the wallet's";

    QuestClaimsResponse claims = Claims(player);
    // Milestones are listed among the quests, in the order of claiming, with the threshold in
    // their id. They add no points: four quests make the 40.
    EXPECT_EQ(claims.daily,
              (std::vector<std::string>{"d_login", "d_shrine", "d_ms_20", "d_loot", "d_kill", "d_ms_40"}));
    EXPECT_EQ(claims.dailyPoints, 40);
    EXPECT_TRUE(claims.weekly.empty());
}

TEST_F(QuestServer, ALostClaimIsUndoneSoThatClaimingAgainPaysOnce) {
    Device player = NewPlayer();
    Upload(player, "2026-03-02", {{"d_login", 1}});
    const std::string lost = NewSettlement();
    ASSERT_EQ(Claim(player, "d_login", lost).status, 200);

    // The next request names it lost: its row goes, and the same id is refused should it come again.
    Response again = Post("/quest/claim", *json::Write(QuestClaimRequest{"d_login"}), player.idToken,
                          {{SETTLEMENT_HEADER, NewSettlement()}, {LOST_SETTLEMENTS_HEADER, lost}});
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(Claim(player, "d_login").status, 409);
    EXPECT_EQ(Claims(player).dailyPoints, 10);
}

} // namespace
} // namespace ostras::server
