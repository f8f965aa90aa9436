/*
 * Drives the membership ladder through the server's HTTP routes: packs recorded by the operator
 * raise a player's points, points allow claims, and claimed tiers show up in the state reply, the
 * mailed arena tickets and the idle loot. The tests share one fixture of small request helpers. A
 * test records packs before it claims, and claims from tier 1 upward, because a skipped tier is
 * refused.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "rules/frame/Bodies.h"
#include "rules/liveops/IdleReward.h"
#include "rules/liveops/Mail.h"
#include "rules/shop/DivineRecords.h"
#include "server/store/Sql.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class DivineServer : public ServerHarness {
protected:
    DivineStateResponse State(const Device& player) {
        // ASSERT returns without a value, so it compiles only in void functions; a helper that
        // returns something uses EXPECT, and still reads the body after a wrong status.
        Response reply = Get("/divine/state", player.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<DivineStateResponse>(reply);
    }

    // Hands back the raw response, so that a test can check a refusal's status and error as well
    // as a success.
    Response Claim(const Device& player, int32_t tier) {
        return Post("/divine/claim", *json::Write(DivineClaimRequest{tier}), player.idToken);
    }

    void Pack(const Device& player, std::string_view pack, int times = 1) {
        // A failed ASSERT leaves this helper at once and skips the remaining packs, but does not
        // by itself end the calling test.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Op().Pack(player.uid, pack));
    }

    /// The arena tickets mailed to the player so far.
    int64_t ArenaTicketsMailed(const Device& player) {
        Response reply = Get("/mail/inbox", player.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        int64_t tickets = 0;
        // Quantities are summed, not mails, so one mail of two tickets would count as 2.
        for (const MailEntry& mail : Read<MailInboxResponse>(reply).mails)
            if (mail.reward_item_id == "arena_ticket") tickets += mail.reward_quantity;
        return tickets;
    }
};

TEST_F(DivineServer, ANewPlayerSeesTheWholeLadderWithNothingClaimed) {
    const Device player = NewPlayer();
    const DivineStateResponse state = State(player);
    EXPECT_EQ(state.points, 0);
    EXPECT_EQ(state.claimedTier, 0);
    EXPECT_EQ(state.tierCount, 10);
    EXPECT_EQ(state.thresholds,
              (std::vector<int64_t>{100, 1000, 3000, 10000, 25000, 50000, 100000, 200000, 500000, 1000000}));
    // Stops the test before index 9 is read from a shorter list. Index 0 is tier 1, so index 9 is
    // tier 10.
    ASSERT_EQ(state.packageEntryIds.size(), 10u);
    EXPECT_EQ(state.packageEntryIds[9], "Divine_Package10");
    EXPECT_EQ(state.nextTier, 1);
    EXPECT_EQ(state.nextThreshold, 100);
    EXPECT_FALSE(state.claimable);
    EXPECT_TRUE(state.purchasedTiers.empty());
    ASSERT_TRUE(state.benefits);
    EXPECT_EQ(*state.benefits, DivineBenefits{});
    EXPECT_EQ(Get("/divine/state").status, 401);
}

TEST_F(DivineServer, TheOperatorRecordsKnownPacksForKnownPlayersAndMailsTheirCrystals) {
    const Device player = NewPlayer();
    EXPECT_FALSE(Op().Pack(player.uid, "crystal999"));
    EXPECT_FALSE(Op().Pack("0000000000", "crystal1000"));
    Result<std::string> told = Op().Pack(player.uid, "crystal5000");
    ASSERT_TRUE(told) << told.error;
    EXPECT_EQ(*told,
              fmt::format("recorded crystal5000 for player {}: 5750 crystals mailed, 5000 Divine Points", player.uid));
    // Points follow the pack's 5000, not the 5750 crystals mailed.
    EXPECT_EQ(State(player).points, 5000);

    Response inbox = Get("/mail/inbox", player.idToken);
    const std::vector<MailEntry> mails = Read<MailInboxResponse>(inbox).mails;
    // Exactly one mail also shows that the refused crystal999 put nothing in this inbox.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].reward_item_id, "crystal");
    EXPECT_EQ(mails[0].reward_quantity, 5750);
}

TEST_F(DivineServer, TiersAreClaimedOnceEachInOrderAndOnlyWithThePoints) {
    const Device player = NewPlayer();
    Pack(player, "crystal2000");
    struct Case {
        int32_t tier;
        int status;
        const char* error;
    };
    // The cases share one player and run in order: tier 1 must succeed before its repeat can give
    // 409 and before tier 2 can pass. Naming Case in the first element gives the list its type.
    for (auto [tier, status, error] : {Case{0, 400, "No such tier"},
                                       {11, 400, "No such tier"},
                                       {2, 400, "The tiers are claimed in order"},
                                       {1, 200, ""},
                                       {1, 409, "That tier is claimed already"},
                                       {2, 200, ""},
                                       {3, 403, "Not enough Divine Points"}}) {
        const Response reply = Claim(player, tier);
        EXPECT_EQ(reply.status, status) << tier << ": " << reply.body;
        if (status != 200) EXPECT_EQ(Read<ErrorReply>(reply).error, error) << tier;
    }
    const DivineStateResponse state = State(player);
    EXPECT_EQ(state.claimedTier, 2);
    EXPECT_EQ(state.nextTier, 3);
    EXPECT_EQ(state.nextThreshold, 3000);
    EXPECT_FALSE(state.claimable);
    EXPECT_EQ(*state.benefits, BenefitsOfTier(2));
    EXPECT_EQ(State(NewPlayer("device-b")).claimedTier, 0) << "another player's ladder is untouched";
}

TEST_F(DivineServer, TheLastTierLeavesNoNextAndPackagesBoughtAreListed) {
    const Device player = NewPlayer();
    // Fifty packs have to reach tier 10's threshold of 1,000,000 points, or the claims below stop
    // short.
    Pack(player, "crystal20000", 50);
    for (int32_t tier = 1; tier <= 10; ++tier) ASSERT_EQ(Claim(player, tier).status, 200) << tier;
    {
        Store::Transaction transaction = server->GetStore().Begin();
        // Gold_Pack is no tier's package and must be left out of purchasedTiers; Divine_Package10
        // must be read as 10, not as 1.
        for (const char* entry : {"Divine_Package2", "Divine_Package10", "Gold_Pack"})
            sql::Run(transaction.Db(),
                     "INSERT INTO shop_purchases (uid, entry_id, purchase_key, units, at) VALUES (?, ?, ?, 1, 0)",
                     player.uid, entry, entry);
        transaction.Commit();
    }
    const DivineStateResponse state = State(player);
    EXPECT_EQ(state.claimedTier, 10);
    // Zero stands for no next tier, and the threshold is zero with it.
    EXPECT_EQ(state.nextTier, 0);
    EXPECT_EQ(state.nextThreshold, 0);
    EXPECT_FALSE(state.claimable);
    EXPECT_EQ(state.purchasedTiers, (std::vector<int32_t>{2, 10}));
    EXPECT_EQ(Claim(player, 10).status, 409);
}

TEST_F(DivineServer, MailsTheTiersArenaTicketsOnceAGameDay) {
    // Signs in by hand because the refresh token is needed once the day has passed.
    const SignInReply guest = Guest();
    Device player{.idToken = guest.idToken, .deviceId = "device-a"};
    ASSERT_EQ(Login(player).status, 200);
    Pack(player, "crystal10000");
    for (int32_t tier = 1; tier <= 3; ++tier) ASSERT_EQ(Claim(player, tier).status, 200);
    State(player);
    EXPECT_EQ(ArenaTicketsMailed(player), 0) << "tier 3 mails no tickets";

    ASSERT_EQ(Claim(player, 4).status, 200);
    State(player);
    // The second request on the same game day must not mail another ticket.
    State(player);
    EXPECT_EQ(ArenaTicketsMailed(player), 1);
    Advance(24 * 3600);
    Response renewed = Post("/identity/refresh", *json::Write(RefreshRequest{guest.refreshToken}));
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    player.idToken = Read<SignInReply>(renewed).idToken;
    State(player);
    // The count covers the whole inbox: one ticket from the first day and one from the second.
    EXPECT_EQ(ArenaTicketsMailed(player), 2);
}

TEST_F(DivineServer, IdleLootCarriesTheClaimedTiersBonuses) {
    const Device player = NewPlayer();
    Pack(player, "crystal1000");
    ASSERT_EQ(Claim(player, 1).status, 200);
    ASSERT_EQ(Claim(player, 2).status, 200);
    Advance(600);
    // Ten minutes at the fallback rates of 10 gold and 5 EXP a minute, each 5 % more.
    Response reply = Get("/idle/status", player.idToken);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const IdleClaimResponse idle = Read<IdleClaimResponse>(reply);
    EXPECT_EQ(idle.goldEarned, 105);
    // Ten minutes at 5 EXP are 50, and 5 % more is 52.5; the fraction is dropped.
    EXPECT_EQ(idle.expEarned, 52);
}

} // namespace
} // namespace ostras::server
