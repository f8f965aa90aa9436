/*
 * Exercises the daily check-in calendar over HTTP against a four-day table. A player's first login
 * fixes day 0, the harness clock is moved on to open further days, and claims are checked against
 * the wallet last uploaded. A claim's reply adds the reward to that stored wallet but does not
 * change it, so every expected balance starts from the latest save. A claim travels with a
 * settlement id, and naming that id as lost in a later upload undoes it.
 */
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/liveops/Checkin.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// Four days: diamonds, gold, a stone for the stock, crystals.
class CheckinServer : public ServerHarness {
protected:
    // The rewards are filled in before the harness's own SetUp runs, so whatever it starts already
    // finds them. Days are counted from zero: this table knows 0 to 3.
    void SetUp() override {
        tables.checkin.days = {{"diamond", "Diamonds", 100, ""},
                               {"gold", "Gold", 5000, ""},
                               {"reforge_stone", "Reforge Stones", 10, ""},
                               {"crystal", "Crystals", 30, ""}};
        ServerHarness::SetUp();
    }

    // An empty settlement draws a fresh id. A test passes its own when it must name the same claim
    // again later, as lost or as a repeat.
    Response Claim(const Device& device, int day, std::string settlement = {}) {
        if (settlement.empty()) settlement = Guid::NewV4(ids).ToString();
        return Post("/checkin/claim", *json::Write(CheckinClaimRequest{day}), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    CheckinClaimsResponse Claims(const Device& device) {
        Response reply = Get("/checkin/claims", device.idToken);
        // EXPECT rather than ASSERT, since a gtest ASSERT can only return from a function that
        // returns void.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<CheckinClaimsResponse>(reply);
    }

    /// A guest logged in from a device, who can renew their token as the days go by.
    struct Newcomer {
        Device device;
        std::string refreshToken;
    };

    Newcomer Arrive(std::string deviceId = "device-a") {
        SignInReply guest = Guest();
        Newcomer newcomer{.device = {.idToken = guest.idToken, .deviceId = std::move(deviceId)},
                          .refreshToken = guest.refreshToken};
        EXPECT_EQ(Login(newcomer.device).status, 200);
        return newcomer;
    }

    /// Time passes, and the players' tokens are renewed.
    void Later(double seconds, std::initializer_list<Newcomer*> players) {
        // The clock moves before the refresh, so that the new token is issued at the new time. The
        // players come as pointers because the token is replaced in the caller's object; the
        // refresh token stays the one from the first sign-in.
        Advance(seconds);
        for (Newcomer* player : players) {
            Response renewed = Post("/identity/refresh", *json::Write(RefreshRequest{player->refreshToken}));
            EXPECT_EQ(renewed.status, 200) << renewed.body;
            player->device.idToken = Read<SignInReply>(renewed).idToken;
        }
    }

    Random ids{43};
};

TEST_F(CheckinServer, OpensADayEachGameDayAndPaysEachOnceIntoTheStoredWallet) {
    // Made at 10:00 UTC on 2 March: that game day is day 0, and each 09:00 UTC opens one more.
    Newcomer newcomer = Arrive();
    // A reference, not a copy: Later() replaces the token inside newcomer, and the calls below
    // must send the new one.
    const Device& player = newcomer.device;
    ASSERT_EQ(Save(player, R"({"gold":700,"diamond":40,"crystal":3})").status, 200);
    CheckinClaimsResponse window = Claims(player);
    EXPECT_EQ(window.eligibleDay, 0);
    EXPECT_EQ(window.firstLoginDate, "2026-03-02");
    // The list is optional in the reply, so an empty one must be present before it can be read.
    ASSERT_TRUE(window.claimed);
    EXPECT_TRUE(window.claimed->empty());

    EXPECT_EQ(Claim(player, 1).status, 400) << "day 1 has not come yet";
    Response paid = Claim(player, 0);
    ASSERT_EQ(paid.status, 200) << paid.body;
    CheckinClaimResponse first = Read<CheckinClaimResponse>(paid);
    EXPECT_EQ(first.gold, 700);
    EXPECT_EQ(first.diamond, 140);
    EXPECT_EQ(first.crystal, 3);
    EXPECT_EQ(first.grantedItemId, "diamond");
    EXPECT_EQ(first.grantedQuantity, 100);
    // This claim has a new settlement id, so the 409 comes from the day being paid already and not
    // from a repeated id.
    Response again = Claim(player, 0);
    EXPECT_EQ(again.status, 409);
    EXPECT_NE(again.body.find(CHECKIN_ALREADY_CLAIMED), std::string::npos) << again.body;

    // 08:30 UTC next day is still game day 0; 09:10 is game day 1.
    Later(22.5 * 3600, {&newcomer});
    EXPECT_EQ(Claims(player).eligibleDay, 0);
    Later(40 * 60, {&newcomer});
    EXPECT_EQ(Claims(player).eligibleDay, 1);

    // Ten days on, the window stops at the last day, and the missed days pay in any order.
    Later(10 * 86400.0, {&newcomer});
    // The next three claims all start from this record, as no upload comes between them: 900 +
    // 5000 gold makes 5900, and 3 + 30 crystals makes 33.
    ASSERT_EQ(Save(player, R"({"gold":900,"diamond":140,"crystal":3})").status, 200);
    CheckinClaimResponse stone = Read<CheckinClaimResponse>(Claim(player, 2));
    EXPECT_EQ(stone.eligibleDay, 3);
    EXPECT_EQ(stone.grantedItemId, "reforge_stone");
    EXPECT_EQ(stone.grantedQuantity, 10);
    EXPECT_EQ(stone.gold, 900) << "a stock item leaves the wallet as it was";
    EXPECT_EQ(Read<CheckinClaimResponse>(Claim(player, 1)).gold, 5900);
    EXPECT_EQ(Read<CheckinClaimResponse>(Claim(player, 3)).crystal, 33);
    // The days were claimed as 0, 2, 1, 3, yet they are listed in ascending order.
    EXPECT_EQ(Claims(player).claimed, (std::vector<int32_t>{0, 1, 2, 3}));

    // -1 and 4 lie just outside the table and 12 far beyond it; though eleven days have passed,
    // time alone opens no day the table lacks.
    for (int day : {-1, 4, 12}) EXPECT_EQ(Claim(player, day).status, 400) << day;
}

TEST_F(CheckinServer, ALostClaimIsOwedAgainAndItsIdRefused) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"diamond":5})").status, 200);
    const std::string lost = Guid::NewV4(ids).ToString();
    ASSERT_EQ(Claim(player, 0, lost).status, 200);
    // The upload puts the wallet back at 5 diamonds and names the claim as lost, which frees day 0
    // again. The id itself stays spent and answers 410 from now on.
    ASSERT_EQ(Save(player, R"({"diamond":5})", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_TRUE(Claims(player).claimed->empty());
    EXPECT_EQ(Claim(player, 0, lost).status, 410);

    Response again = Claim(player, 0);
    ASSERT_EQ(again.status, 200) << again.body;
    // 5 stored diamonds and the reward of 100, paid once although day 0 was claimed twice.
    EXPECT_EQ(Read<CheckinClaimResponse>(again).diamond, 105);
    EXPECT_EQ(Claim(player, 0).status, 409);
}

TEST_F(CheckinServer, EveryPlayerHasTheirOwnCalendar) {
    Newcomer early = Arrive("device-a");
    // The first player logs in on 2 March and the second two days later, so at the same moment one
    // is at day 2 and the other at day 0.
    Later(2 * 86400.0, {&early});
    const Device& first = early.device;
    Device second = NewPlayer("device-b");
    ASSERT_EQ(Save(first, "{}").status, 200);
    ASSERT_EQ(Save(second, "{}").status, 200);
    ASSERT_EQ(Claim(first, 2).status, 200);
    EXPECT_EQ(Claims(second).eligibleDay, 0);
    EXPECT_EQ(Claims(second).firstLoginDate, "2026-03-04");
    EXPECT_TRUE(Claims(second).claimed->empty());
    EXPECT_EQ(Claim(second, 2).status, 400);
}

} // namespace
} // namespace ostras::server
