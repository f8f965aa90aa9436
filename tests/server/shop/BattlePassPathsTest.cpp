/*
 * Checks the battle passes over HTTP: attendance points from daily check-ins, growth points from
 * the stored stage, node claims and the purchase of the premium track. Each of these calls answers
 * with the whole state, so a test reads points, claimed nodes and balances from a single reply.
 * Claims and purchases work on the record uploaded last and need a settlement id; a check-in needs
 * none. Tests that let days pass also renew the player's token after moving the clock.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/shop/BattlePass.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class BattlePassServer : public ServerHarness {
protected:
    BattlePassStateResponse State(const Device& device) {
        Response reply = Get("/battlepass/state", device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<BattlePassStateResponse>(reply);
    }

    // Sent without a settlement id, unlike Claim and Buy.
    Response CheckIn(const Device& device) { return Post("/battlepass/checkin", "{}", device.idToken); }

    // Each call has a new settlement id, so a second claim of a node is refused for the node's
    // sake and not for a repeated id.
    Response Claim(const Device& device, std::string_view passId, std::string_view track, int node) {
        return Post("/battlepass/claim",
                    *json::Write(BattlePassClaimRequest{
                        .passId = std::string(passId), .track = std::string(track), .nodeIndex = node}),
                    device.idToken, {{SETTLEMENT_HEADER, Guid::NewV4(ids).ToString()}});
    }

    Response Buy(const Device& device, std::string_view passId) {
        return Post("/battlepass/buy-premium", *json::Write(BattlePassBuyRequest{.passId = std::string(passId)}),
                    device.idToken, {{SETTLEMENT_HEADER, Guid::NewV4(ids).ToString()}});
    }

    /// A guest logged in from a device, who can renew their token as the days go by.
    struct Player {
        Device device;
        // Kept beside the device because Later needs it to get a new token.
        std::string refreshToken;
    };

    // Logs in by hand because the tests that move the clock need the guest's refresh token as well
    // as the device.
    Player Arrive() {
        SignInReply guest = Guest();
        Player player{.device = {.idToken = guest.idToken, .deviceId = "device-a"}, .refreshToken = guest.refreshToken};
        EXPECT_EQ(Login(player.device).status, 200);
        return player;
    }

    /// Time passes, and the player's token is renewed.
    void Later(double seconds, Player& player) {
        // The clock moves first, so the token fetched next is issued at the new time. The same
        // refresh token serves each renewal; only the id token is replaced.
        Advance(seconds);
        Response renewed = Post("/identity/refresh", *json::Write(RefreshRequest{player.refreshToken}));
        EXPECT_EQ(renewed.status, 200) << renewed.body;
        player.device.idToken = Read<SignInReply>(renewed).idToken;
    }

    // Dereferences both the list of passes and its entry, so it may be used only on a state that
    // has them.
    static const BattlePassEntry& Attendance(const BattlePassStateResponse& state) {
        return *state.passes->daily_attendance;
    }
    static const BattlePassEntry& Growth(const BattlePassStateResponse& state) { return *state.passes->growth; }

    Random ids{47};
};

TEST_F(BattlePassServer, CountsOneAttendancePointAGameDayAndGrowthFromTheStoredStage) {
    Player newcomer = Arrive();
    // A reference and not a copy, so the token that Later puts into newcomer is the one the
    // following requests send.
    const Device& player = newcomer.device;
    // The chapter and stage give the growth points: chapter 3, stage 4 counts as 34. The three
    // currencies are there to be found unchanged in the reply.
    ASSERT_EQ(Save(player, R"({"gold":5,"diamond":6,"crystal":7,"chapter":3,"stage":4})").status, 200);

    BattlePassStateResponse first = Read<BattlePassStateResponse>(CheckIn(player));
    ASSERT_TRUE(first.passes && first.passes->daily_attendance && first.passes->growth);
    EXPECT_EQ(Attendance(first).points, 1);
    EXPECT_EQ(Attendance(first).maxPoints, 20);
    EXPECT_EQ(Attendance(first).daysLeft, 30);
    EXPECT_EQ(Growth(first).points, 34) << "chapter 3, stage 4";
    EXPECT_EQ(Growth(first).daysLeft, 0);
    EXPECT_EQ(first.gold, 5);
    EXPECT_EQ(first.diamond, 6);
    EXPECT_EQ(first.crystal, 7);

    // Every scene start sends it; the game day counts once. It turns at 09:00 UTC.
    EXPECT_EQ(Attendance(Read<BattlePassStateResponse>(CheckIn(player))).points, 1);
    Later(22 * 3600.0, newcomer); // 08:00 UTC next morning: still the same game day
    EXPECT_EQ(Attendance(Read<BattlePassStateResponse>(CheckIn(player))).points, 1);
    // Now it is 10:00 UTC, past the turn at 09:00, so this check-in opens a second game day: 2
    // points, and one day less to go.
    Later(2 * 3600.0, newcomer);
    BattlePassStateResponse second = Read<BattlePassStateResponse>(CheckIn(player));
    EXPECT_EQ(Attendance(second).points, 2);
    EXPECT_EQ(Attendance(second).daysLeft, 29);

    // Counted the same way as before, chapter 45 would come to 450, so this shows the cap at 400.
    ASSERT_EQ(Save(player, R"({"chapter":45,"stage":0})").status, 200);
    EXPECT_EQ(Growth(State(player)).points, 400) << "never above the top";
}

TEST_F(BattlePassServer, PaysEachNodeOnceByTheDefinitionAndOnlyWhenEarned) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, R"({"gold":0,"diamond":100,"crystal":0,"chapter":2,"stage":0})").status, 200);

    // Must come before the check-in: with no attendance point even node 0 is out of reach.
    EXPECT_EQ(Claim(player, "daily_attendance", "free", 0).status, 400) << "no attendance yet";
    ASSERT_EQ(CheckIn(player).status, 200);
    Response paid = Claim(player, "daily_attendance", "free", 0);
    ASSERT_EQ(paid.status, 200) << paid.body;
    BattlePassStateResponse state = Read<BattlePassStateResponse>(paid);
    EXPECT_EQ(state.diamond, 1200) << "the stored 100 and the node's 1,100";
    EXPECT_EQ(Attendance(state).claimedFree, std::vector<int32_t>{0});
    EXPECT_EQ(Claim(player, "daily_attendance", "free", 0).status, 409);
    EXPECT_EQ(Claim(player, "daily_attendance", "free", 1).status, 400) << "node 1 needs 2 points";

    struct Case {
        const char* passId;
        const char* track;
        int node;
        int status;
    };
    // Growth comes from the stored chapter 2, which is enough for free node 0 but not for node 1.
    // The premium track answers 403 because it was not bought. An unknown track, a node past
    // either end and an unknown pass are plain 400s. The first element names its type so that the
    // others can be bare braces.
    for (auto [passId, track, node, status] : {Case{"growth", "free", 0, 200},
                                               {"growth", "free", 1, 400},
                                               {"growth", "premium", 0, 403},
                                               {"growth", "bonus", 0, 400},
                                               {"growth", "free", 20, 400},
                                               {"growth", "free", -1, 400},
                                               {"season", "free", 0, 400}})
        EXPECT_EQ(Claim(player, passId, track, node).status, status) << passId << " " << track << " " << node;
}

TEST_F(BattlePassServer, SellsThePremiumTrackOnceForTheStoredCrystals) {
    Player newcomer = Arrive();
    const Device& player = newcomer.device;
    // One crystal short of the price of 1,000, which the purchase below shows by taking 5,000 down
    // to 4,000.
    ASSERT_EQ(Save(player, R"({"gold":1,"diamond":2,"crystal":999})").status, 200);
    Response poor = Buy(player, "daily_attendance");
    EXPECT_EQ(poor.status, 400);
    EXPECT_NE(poor.body.find("Not enough crystals"), std::string::npos) << poor.body;
    // A refused purchase must leave the track locked.
    EXPECT_FALSE(Attendance(State(player)).premium);

    ASSERT_EQ(Save(player, R"({"gold":1,"diamond":2,"crystal":5000})").status, 200);
    Response bought = Buy(player, "daily_attendance");
    ASSERT_EQ(bought.status, 200) << bought.body;
    BattlePassStateResponse state = Read<BattlePassStateResponse>(bought);
    EXPECT_TRUE(Attendance(state).premium);
    // Premium is sold per pass, so buying it for attendance leaves growth without it.
    EXPECT_FALSE(Growth(state).premium);
    EXPECT_EQ(state.crystal, 4000);
    EXPECT_EQ(state.gold, 1);
    EXPECT_EQ(Buy(player, "daily_attendance").status, 409);

    // The premium node pays an item the client adds: the balances stay as stored.
    ASSERT_EQ(Save(player, R"({"gold":1,"diamond":2,"crystal":4000})").status, 200);
    // Node 1 needs 2 points, hence two check-ins with a full day between them.
    ASSERT_EQ(CheckIn(player).status, 200);
    Later(24 * 3600.0, newcomer);
    ASSERT_EQ(CheckIn(player).status, 200);
    Response ticket = Claim(player, "daily_attendance", "premium", 1);
    ASSERT_EQ(ticket.status, 200) << ticket.body;
    BattlePassStateResponse after = Read<BattlePassStateResponse>(ticket);
    EXPECT_EQ(after.diamond, 2);
    EXPECT_EQ(Attendance(after).claimedPremium, std::vector<int32_t>{1});
    // The two tracks are recorded apart, so a premium claim does not use up the free node.
    EXPECT_TRUE(Attendance(after).claimedFree.empty());
    // Nodes may be claimed out of order, here 0 after 1. This one pays diamonds, so the balance
    // does move: the stored 2 and 10,000 make 10,002.
    EXPECT_EQ(Read<BattlePassStateResponse>(Claim(player, "daily_attendance", "premium", 0)).diamond, 10002);
}

TEST_F(BattlePassServer, AClaimOrPurchaseNeedsASettlement) {
    Device player = NewPlayer();
    // Both requests are posted directly, since Buy and Claim would add a settlement id.
    EXPECT_EQ(Post("/battlepass/buy-premium", R"({"passId":"growth"})", player.idToken).status, 400);
    EXPECT_EQ(Post("/battlepass/claim", R"({"passId":"growth","track":"free","nodeIndex":0})", player.idToken).status,
              400);
}

} // namespace
} // namespace ostras::server
