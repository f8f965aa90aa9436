/*
 * Tests the pay that gathers while a player is away, by moving the harness clock and comparing
 * amounts to the unit. The status call shows what has gathered, and a claim pays it and restarts
 * the count from the current time. Rates come from the chapter and stage in the stored record, and
 * balances from its wallet, so an upload has to come before the claim it should affect. A claim
 * named as lost in a later upload is undone, and its time can be claimed again.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/liveops/IdleReward.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// Two chapters whose stages earn 100 × (chapter + 1) + stage gold and half as much EXP a minute.
class IdleServer : public ServerHarness {
protected:
    void SetUp() override {
        for (int chapter = 0; chapter < 2; ++chapter) {
            // The reference points into the chapters vector and is dropped before the next chapter
            // is added, which could move the elements.
            std::vector<IdleRates>& stages = tables.idlePay.chapters.emplace_back();
            for (int stage = 0; stage < 3; ++stage) {
                const int64_t gold = 100 * (chapter + 1) + stage;
                // Integer division drops the half: 101 gold goes with 50 EXP. The last stage,
                // chapter 1 stage 2, earns 202 gold and 101 EXP.
                stages.push_back({.goldPerMin = gold, .expPerMin = gold / 2});
            }
        }
        ServerHarness::SetUp();
    }

    // The body is empty because the client sends no amount; the server works it out from its own
    // clock and record.
    Response Claim(const Device& device, std::string settlement = {}) {
        if (settlement.empty()) settlement = NewSettlement();
        return Post("/idle/claim", "{}", device.idToken, {{SETTLEMENT_HEADER, settlement}});
    }

    IdleClaimResponse Claimed(const Device& device, std::string settlement = {}) {
        Response reply = Claim(device, std::move(settlement));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<IdleClaimResponse>(reply);
    }

    IdleClaimResponse Status(const Device& device) {
        Response reply = Get("/idle/status", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<IdleClaimResponse>(reply);
    }

    Random ids{43};
    std::string NewSettlement() { return Guid::NewV4(ids).ToString(); }
};

TEST_F(IdleServer, PaysTheTimeSinceTheLastClaimAtTheStoredStageForAtMostADay) {
    // Taken before the clock moves, since the first login is where the count begins.
    const std::string joined = now.ToIso8601();
    // The sign-in is done by hand to keep the refresh token, which is needed after the clock jumps
    // 36 hours.
    const SignInReply guest = Guest();
    Device player{.idToken = guest.idToken, .deviceId = "device-a"};
    ASSERT_EQ(Login(player).status, 200);
    ASSERT_EQ(Save(player, R"({"gold":1000,"diamond":50,"crystal":7,"chapter":1,"stage":2})").status, 200);
    Advance(10 * 60 + 30);

    IdleClaimResponse waiting = Status(player);
    EXPECT_EQ(waiting.lastClaimUtc, joined) << "before any claim the count runs from the first login";
    EXPECT_EQ(waiting.goldEarned, 2121) << "202 a minute for 10.5 minutes";
    EXPECT_EQ(waiting.expEarned, 1060) << "101 a minute, truncated";
    EXPECT_EQ(waiting.gold, 1000) << "the status pays nothing";

    IdleClaimResponse paid = Claimed(player);
    EXPECT_EQ(paid.goldEarned, 2121);
    EXPECT_EQ(paid.expEarned, 1060);
    EXPECT_EQ(paid.lastClaimUtc, now.ToIso8601());
    EXPECT_EQ(paid.gold, 3121) << "the stored gold and the pay";
    EXPECT_EQ(paid.diamond, 50);
    EXPECT_EQ(paid.crystal, 7);
    EXPECT_EQ(Status(player).lastClaimUtc, now.ToIso8601());

    // No time has passed since the claim, so it earns 0, and without an upload of the 3121 the
    // balance is the stored 1000 again.
    IdleClaimResponse again = Claimed(player);
    EXPECT_EQ(again.goldEarned, 0) << "nothing has gathered since";
    EXPECT_EQ(again.gold, 1000) << "the upload, not the reply, is what the server holds";

    // A day and a half later, at a stage past the last of the table.
    ASSERT_EQ(Save(player, R"({"gold":5,"chapter":9,"stage":40})").status, 200);
    // 36 hours are 2160 minutes, of which 1440 are paid. Chapter 9 stage 40 falls back to the last
    // rates: 202 × 1440 = 290880 gold, and 290885 with the 5 stored.
    Advance(36 * 3600);
    player.idToken =
        Read<SignInReply>(Post("/identity/refresh", *json::Write(RefreshRequest{guest.refreshToken}))).idToken;
    IdleClaimResponse day = Claimed(player);
    EXPECT_EQ(day.goldEarned, 202 * 1440) << "a day at the last stage's rate";
    EXPECT_EQ(day.expEarned, 101 * 1440);
    EXPECT_EQ(day.gold, 5 + 202 * 1440);
}

TEST_F(IdleServer, AClaimWhoseReplyWasNeverAppliedLeavesTheTimeToClaimAgain) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":10})").status, 200);
    Advance(60);
    // The record names no chapter or stage, so the first rate applies: 100 gold for one minute.
    ASSERT_EQ(Claimed(player).goldEarned, 100);
    const std::string claimed = now.ToIso8601();
    // This upload names no lost claim, so the first claim stands and its time is what the undo
    // below must return to.
    ASSERT_EQ(Save(player, R"({"gold":110})").status, 200);

    Advance(120);
    std::string lost = NewSettlement();
    ASSERT_EQ(Claimed(player, lost).goldEarned, 200);
    ASSERT_EQ(Save(player, R"({"gold":110})", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(Status(player).lastClaimUtc, claimed) << "the lost claim took its row with it";
    EXPECT_EQ(Claim(player, lost).status, 410);
    // The count runs from the restored claim again, so the same two minutes earn 200, on top of
    // the 110 stored.
    IdleClaimResponse again = Claimed(player);
    EXPECT_EQ(again.goldEarned, 200) << "paid once, when asked again";
    EXPECT_EQ(again.gold, 310);

    EXPECT_EQ(Post("/idle/claim", "{}", player.idToken).status, 400) << "a claim must carry its settlement id";
    EXPECT_EQ(Get("/idle/status").status, 401);
    // Signed in but never logged in from a device: the token is accepted, yet there is no player
    // behind it.
    Device stranger{.idToken = Guest().idToken, .deviceId = "other"};
    EXPECT_EQ(Claim(stranger).status, 403) << "no player before the first login";
    EXPECT_EQ(Get("/idle/status", stranger.idToken).status, 404);
}

} // namespace
} // namespace ostras::server
