/*
 * Buys from the guild shop through the same endpoint as the game's own shop and follows the
 * contribution points in the member's row. The fixture fills the shop tables, then starts the
 * harness, then seats one member with 500 points. The tests cover price and limit, a buyer without
 * a guild, and a purchase reported as lost.
 */
#include <gtest/gtest.h>

#include "rules/guild/GuildRecords.h"
#include "rules/shop/ShopRecords.h"
#include "tests/rules/shop/ShopEntries.h"
#include "tests/server/guild/GuildBossHarness.h"

namespace ostras::server {
namespace {

/// A guild shop of two entries beside a shop of one, and a member with 500 contribution.
class GuildShopServer : public GuildBossHarness {
protected:
    void SetUp() override {
        tables.shop.tabs.emplace_back().items = {ShopEntry("Gold_Stones", CurrencyType::Gold, 100, "reforge_stone", 1)};
        tables.guild.shop = {
            ShopEntry("Guild_Books", CurrencyType::Contribution, 300, "skill_book", 2, 2, RefreshPeriod::Daily),
            ShopEntry("Guild_Gold", CurrencyType::Contribution, 50, "gold", 50000)};
        // Runs after the tables are filled, so that whatever the harness builds from them includes
        // these entries.
        GuildBossHarness::SetUp();
        AddGuild("g1");
        member = NewGuildPlayer();
        Join(member, "g1");
        Exec("UPDATE guild_members SET contribution = 500");
    }

    Response Buy(const Player& player, std::string_view entry, std::string* settlement = nullptr) {
        return Settle(player, "/shop/buy", fmt::format(R"({{"shopEntryId":"{}","units":1}})", entry), settlement);
    }

    Player member;
};

TEST_F(GuildShopServer, SellsForTheMembersContributionWithinTheEntrysLimit) {
    Response bought = Buy(member, "Guild_Books");
    ASSERT_EQ(bought.status, 200) << bought.body;
    auto reply = Read<GuildShopBuyResponse>(bought);
    EXPECT_EQ(reply.itemId, "skill_book");
    EXPECT_EQ(reply.quantity, 2);
    EXPECT_EQ(reply.contribution, 200);
    EXPECT_EQ(ContributionOf(member), 200);

    // 500 - 300 leaves 200, too little for a second purchase.
    Response poor = Buy(member, "Guild_Books");
    EXPECT_EQ(poor.status, 400);
    EXPECT_EQ(ErrorOf(poor), "You need 300 contribution points.");
    // Enough points for three purchases, so that the next refusal can only come from the limit of
    // two.
    Exec("UPDATE guild_members SET contribution = 1000");
    // Succeeds as the second purchase, which shows that the refused one was not counted.
    ASSERT_EQ(Buy(member, "Guild_Books").status, 200);
    Response limited = Buy(member, "Guild_Books");
    EXPECT_EQ(limited.status, 409);
    EXPECT_EQ(ErrorOf(limited), "Purchase limit reached");
    EXPECT_EQ(ContributionOf(member), 700) << "a refusal takes nothing";

    // The counts the guild tab draws come back with the shop's.
    auto counts = Read<PurchaseCountsResponse>(Get("/shop/purchase-counts", member.device.idToken));
    // A daily entry is counted under its id and the game day.
    EXPECT_EQ(counts.keys, std::vector<std::string>{"Guild_Books_2026-03-02"});
    // Counts purchases, not items: two purchases gave four books.
    EXPECT_EQ(counts.units, std::vector<int32_t>{2});
    // The game's own shop answers as before.
    auto shop = Read<ShopBuyResponse>(Buy(member, "Gold_Stones"));
    EXPECT_EQ(shop.gold, 900);
}

TEST_F(GuildShopServer, RefusesAPlayerWithoutAGuild) {
    Player outsider = NewGuildPlayer();
    Response refused = Buy(outsider, "Guild_Gold");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(ErrorOf(refused), "Join a guild to buy in the guild shop.");
}

TEST_F(GuildShopServer, APurchaseLostGivesThePointsBackAndIsNotCounted) {
    std::string lost;
    ASSERT_EQ(Buy(member, "Guild_Books", &lost).status, 200);
    ASSERT_EQ(Save(member.device, "{}", {{LOST_SETTLEMENTS_HEADER, lost}}).status, 200);
    EXPECT_EQ(ContributionOf(member), 500);
    // The key disappears entirely; it does not stay with a count of 0.
    EXPECT_TRUE(Read<PurchaseCountsResponse>(Get("/shop/purchase-counts", member.device.idToken)).keys.empty());
}

} // namespace
} // namespace ostras::server
