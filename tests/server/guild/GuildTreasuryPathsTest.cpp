/*
 * Fills a guild's weekly treasury with crystal packs and claims the gifts of its nodes. Packs are
 * booked directly through Pack, while claims go over HTTP as settlements and can therefore be
 * reported lost and undone. Points belong to the guild's week; claims belong to each member and
 * depend on when that member joined. The tests move the clock between purchases, because unlock
 * times are compared with one another and with joining times.
 */
#include <gtest/gtest.h>

#include "rules/guild/GuildRecords.h"
#include "tests/server/guild/GuildBossHarness.h"

namespace ostras::server {
namespace {

/// A guild of two founders, whose treasury their crystal packs fill: nodes at 100, 500 and 1,000 of a 1,000 cap.
class GuildTreasuryServer : public GuildBossHarness {
protected:
    void SetUp() override {
        GuildBossHarness::SetUp();
        AddGuild("g1");
        buyer = NewGuildPlayer();
        member = NewGuildPlayer();
        // Rank 2 makes the buyer the master; the other joins with the default rank.
        Join(buyer, "g1", 2);
        Join(member, "g1");
    }

    GuildTreasuryResponse Treasury(const Player& player) {
        Response reply = Get("/guild/treasury", player.device.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<GuildTreasuryResponse>(reply);
    }

    // ASSERT needs a function returning void, and a failure here leaves only this helper, not the
    // test that called it.
    void Pack(const Player& player, std::string_view pack) { ASSERT_TRUE(Op().Pack(player.device.uid, pack)); }

    Response ClaimNode(const Player& player, int32_t node, std::string* settlement = nullptr) {
        // The node index counts from 0. The optional pointer receives the settlement id for tests
        // that later report the claim as lost.
        return Settle(player, "/guild/treasury/claim", fmt::format(R"({{"nodeIdx":{}}})", node), settlement);
    }

    Player buyer;
    Player member;
};

// The packs give 100, 500, 100 and 500 points a minute apart, so the running total is 100, 600,
// 700 and 1,200. The nodes at 100, 500 and 1,000 therefore unlock with the first, second and
// fourth purchase.
TEST_F(GuildTreasuryServer, FillsTheWeeksTreasuryFromThePacksMembersBuy) {
    Pack(buyer, "crystal1000");
    Advance(60);
    Pack(member, "crystal5000");
    Advance(60);
    Pack(buyer, "crystal1000");
    Advance(60);
    Pack(buyer, "crystal5000");
    GuildTreasuryResponse treasury = Treasury(member);
    EXPECT_EQ(treasury.points, 1000) << "1,200 points, held at the cap";
    EXPECT_EQ(treasury.cap, 1000);
    EXPECT_EQ(treasury.unlockedCount, 3);
    EXPECT_EQ(treasury.resetAt, "2026-03-09T09:00:00Z");
    ASSERT_EQ(treasury.nodes.size(), 3u);
    // Each node unlocked at the purchase that reached its threshold.
    EXPECT_EQ(treasury.nodes[0].unlockedAt, "2026-03-02T10:00:00Z");
    EXPECT_EQ(treasury.nodes[1].unlockedAt, "2026-03-02T10:01:00Z");
    EXPECT_EQ(treasury.nodes[2].unlockedAt, "2026-03-02T10:03:00Z");
    EXPECT_EQ(treasury.nodes[1].gifts.size(), 2u);
    for (const GuildTreasuryNodeInfo& node : treasury.nodes) EXPECT_TRUE(node.claimable) << node.index;

    // The feed, newest first and three long; the contributors by their points, two shown.
    ASSERT_EQ(treasury.events.size(), 3u);
    EXPECT_EQ(treasury.events[0].productId, "crystal5000");
    // The event keeps its full 500 points, although only 300 of them fitted under the cap.
    EXPECT_EQ(treasury.events[0].points, 500);
    EXPECT_EQ(treasury.events[0].at, "2026-03-02T10:03:00Z");
    // The feed has dropped the oldest of the four purchases, so its last entry is the member's
    // pack from 10:01.
    EXPECT_EQ(treasury.events[2].productId, "crystal5000");
    ASSERT_EQ(treasury.contributors.size(), 2u);
    EXPECT_EQ(treasury.contributors[0].playerId, buyer.device.uid);
    // 100 + 100 + 500. Contributors are credited in full too: 700 and 500 add up to more than the
    // cap.
    EXPECT_EQ(treasury.contributors[0].points, 700);
    EXPECT_EQ(treasury.contributors[0].index, 1);
    EXPECT_FALSE(treasury.contributors[0].name.empty());
    EXPECT_EQ(treasury.contributors[1].points, 500);

    // A pack bought without a guild fills nothing; a new week starts empty.
    Player loner = NewGuildPlayer();
    Pack(loner, "crystal10000");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM guild_treasury_events WHERE uid = ?", loner.device.uid), 0);
    // Moves from 10:03 on the 2nd to 10:03 on the 9th, past the turn at 09:00.
    Later(7 * 24 * 3600, member, loner);
    GuildTreasuryResponse next = Treasury(member);
    EXPECT_EQ(next.points, 0);
    EXPECT_EQ(next.unlockedCount, 0);
    EXPECT_TRUE(next.events.empty());

    Response refused = Get("/guild/treasury", loner.device.idToken);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(ErrorOf(refused), "not_in_guild");
}

TEST_F(GuildTreasuryServer, ClaimsEachNodeOncePerMemberWithItsCurrenciesInTheBalances) {
    // 500 points open nodes 0 and 1 and leave node 2 locked.
    Pack(buyer, "crystal5000");
    struct Case {
        int32_t node;
        int status;
        const char* error;
    };
    // With three nodes, -1 and 3 lie just outside the range and are bad requests; 2 exists but is
    // not open yet, which is a conflict.
    for (auto [node, status, error] : {Case{-1, 400, "bad_node"}, {3, 400, "bad_node"}, {2, 409, "node_locked"}}) {
        Response refused = ClaimNode(member, node);
        EXPECT_EQ(refused.status, status) << node;
        EXPECT_EQ(ErrorOf(refused), error) << node;
    }
    // Sent without a settlement id, unlike ClaimNode, and refused although node 0 is open.
    EXPECT_EQ(Post("/guild/treasury/claim", R"({"nodeIdx":0})", member.device.idToken).status, 400)
        << "a claim settles, under an id of its own";

    Response claimed = ClaimNode(member, 0);
    ASSERT_EQ(claimed.status, 200) << claimed.body;
    auto reply = Read<GuildTreasuryClaimResponse>(claimed);
    EXPECT_EQ(reply.diamond, 150);
    EXPECT_EQ(reply.gold, 3000);
    EXPECT_EQ(reply.crystal, 5);
    ASSERT_EQ(reply.gifts.size(), 2u);
    EXPECT_EQ(ErrorOf(ClaimNode(member, 0)), "already_claimed");
    // The buyer's claim is their own.
    EXPECT_EQ(ClaimNode(buyer, 0).status, 200);

    // A contribution gift goes to the member's row, not the wallet.
    auto second = Read<GuildTreasuryClaimResponse>(ClaimNode(member, 1));
    EXPECT_EQ(second.contribution, 30);
    EXPECT_EQ(second.diamond, 100);
    EXPECT_EQ(ContributionOf(member), 30);
    GuildTreasuryResponse treasury = Treasury(member);
    EXPECT_TRUE(treasury.nodes[0].claimed);
    // A claimed node is still unlocked but can no longer be claimed, so the two flags have to be
    // read separately.
    EXPECT_FALSE(treasury.nodes[0].claimable);
    EXPECT_FALSE(treasury.nodes[2].claimable);
}

// Node 0 unlocks at 10:00, the late player joins at 11:00, and the second pack takes the total to
// 600 at 11:01, which unlocks node 1. Only node 1 is theirs to claim.
TEST_F(GuildTreasuryServer, ALaterJoinerClaimsOnlyWhatUnlockedAfterTheyJoined) {
    Pack(buyer, "crystal1000");
    Later(3600, member);
    Player late = NewGuildPlayer();
    Join(late, "g1");
    // Separates the joining from the next unlock, so that the two times are not equal.
    Advance(60);
    Pack(buyer, "crystal5000");

    GuildTreasuryResponse treasury = Treasury(late);
    // Unlocked for the guild, yet closed to this member; the client needs both flags to show why.
    EXPECT_TRUE(treasury.nodes[0].unlocked);
    EXPECT_TRUE(treasury.nodes[0].unlockedBeforeJoin);
    EXPECT_FALSE(treasury.nodes[0].claimable);
    EXPECT_FALSE(treasury.nodes[1].unlockedBeforeJoin);
    EXPECT_TRUE(treasury.nodes[1].claimable);
    Response refused = ClaimNode(late, 0);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(ErrorOf(refused), "unlocked_before_join");
    EXPECT_EQ(ClaimNode(late, 1).status, 200);
    EXPECT_EQ(ClaimNode(member, 0).status, 200) << "those who were there may";
}

TEST_F(GuildTreasuryServer, AClaimLostIsUndoneAndMayBeMadeAgain) {
    Pack(buyer, "crystal5000");
    std::string lost;
    // Node 1 is used because it gives contribution, which is kept in the member's row and has to
    // be taken back there.
    ASSERT_EQ(ClaimNode(member, 1, &lost).status, 200);
    EXPECT_EQ(ContributionOf(member), 30);
    ASSERT_EQ(Save(member.device, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(ContributionOf(member), 0) << "the lost claim's contribution goes with it";
    EXPECT_TRUE(Treasury(member).nodes[1].claimable);
    // The undone claim must leave no trace, or this would answer "already_claimed".
    EXPECT_EQ(ClaimNode(member, 1).status, 200);
}

} // namespace
} // namespace ostras::server
