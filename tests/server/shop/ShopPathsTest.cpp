#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/items/PassList.h"
#include "rules/shop/DivineLadder.h"
#include "rules/shop/ShopRecords.h"
#include "server/store/Sql.h"
#include "tests/rules/shop/ShopEntries.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

/// A shop of one tab and two membership packages, and a player who has uploaded a record.
class ShopServer : public ServerHarness {
protected:
    void SetUp() override {
        ShopTabSO& tab = tables.shop.tabs.emplace_back();
        tab.items = {
            ShopEntry("Gold_Stones", CurrencyType::Gold, 1000, "reforge_stone", 10, 2, RefreshPeriod::Daily),
            ShopEntry("Diamond_GoldPack", CurrencyType::Diamond, 100, "gold", 50000),
            ShopEntry("Free_GoldTicket", CurrencyType::Gold, 0, "gold_ticket", 1, 1, RefreshPeriod::Daily),
            ShopEntry("Medal_Tickets", CurrencyType::ArenaMedal, 100, "arena_ticket", 2),
            ShopEntry("Ad_Gift", CurrencyType::Ad, 0, "gold", 100),
            ShopEntry("Divine_Souls", CurrencyType::Item, 5, "divine_soul", 1, 20, RefreshPeriod::Weekly),
            ShopEntry("Crystal_Pass", CurrencyType::Crystal, 300, "gacha_monthly_pass", 1, 1, RefreshPeriod::Monthly),
            ShopEntry("Gold_Dear", CurrencyType::Gold, 3'000'000, "skill_book", 1)};
        tab.items[5].costItemId = "divine_ticket";
        for (int32_t tier : {1, 2}) {
            ShopItemSO package = ShopEntry(DivinePackageId(tier), CurrencyType::Crystal, 100, "", 1, 5);
            package.itemType = ItemType::Package;
            package.packageItems = {{.itemId = "diamond", .quantity = 500},
                                    {.itemId = "gacha_monthly_pass", .quantity = 1}};
            tables.shop.packages.push_back(package);
        }
        ServerHarness::SetUp();
        SignInReply guest = Guest();
        refreshToken = guest.refreshToken;
        player = {.idToken = guest.idToken, .deviceId = "device-a"};
        ASSERT_EQ(Login(player).status, 200);
        Upload(50'000, 1'000, 1'000, 12);
    }

    void Upload(int64_t gold, int64_t diamond, int64_t crystal, int64_t divineTickets) {
        Response saved =
            Save(player, fmt::format(R"({{"gold":{},"diamond":{},"crystal":{},)"
                                     R"("itemInventoryData":{{"itemIds":["divine_ticket"],"quantities":[{}]}}}})",
                                     gold, diamond, crystal, divineTickets));
        ASSERT_EQ(saved.status, 200) << saved.body;
    }

    /// Time passes, and the player's token is renewed.
    void Later(double seconds) {
        Advance(seconds);
        Response renewed = Post("/identity/refresh", *json::Write(RefreshRequest{refreshToken}));
        ASSERT_EQ(renewed.status, 200) << renewed.body;
        player.idToken = Read<SignInReply>(renewed).idToken;
    }

    void Claim(int32_t tier) {
        Store::Transaction transaction = server->GetStore().Begin();
        transaction.Db().exec(
            fmt::format("INSERT INTO divine_claims (uid, tier, at) VALUES ('{}', {}, 0)", player.uid, tier));
        transaction.Commit();
    }

    /// The body names only the entry and the units: the server sells by its own table.
    Response Buy(std::string_view entryId, int32_t units = 1, std::string_view extra = {}) {
        return Post("/shop/buy", fmt::format(R"({{"shopEntryId":"{}","units":{}{}}})", entryId, units, extra),
                    player.idToken, {{SETTLEMENT_HEADER, Guid::NewV4(ids).ToString()}});
    }

    std::map<std::string, int32_t> Counts() {
        Response reply = Get("/shop/purchase-counts", player.idToken);
        EXPECT_EQ(reply.status, 200) << reply.body;
        auto counts = Read<PurchaseCountsResponse>(reply);
        EXPECT_EQ(counts.keys.size(), counts.units.size());
        std::map<std::string, int32_t> byKey;
        for (size_t i = 0; i < counts.keys.size(); ++i) byKey[counts.keys[i]] = counts.units[i];
        return byKey;
    }

    Device player;
    std::string refreshToken;
    Random ids{11};
};

TEST_F(ShopServer, ChargesTheTablesPriceAndLeavesTheGoodsToTheClient) {
    // A body that claims a price of 1 and a package of its own changes nothing: the table's price is paid.
    Response bought = Buy("Diamond_GoldPack", 3,
                          R"(,"price":1,"currency":"Gold","packageItems":[{"itemId":"crystal","quantity":9}])");
    ASSERT_EQ(bought.status, 200) << bought.body;
    auto reply = Read<ShopBuyResponse>(bought);
    // The gold of the pack is not added: the client grants it.
    EXPECT_EQ(reply.gold, 50'000);
    EXPECT_EQ(reply.diamond, 700);
    EXPECT_EQ(reply.crystal, 1'000);
    EXPECT_TRUE(reply.packageItems.empty());
    EXPECT_EQ(Counts(), (std::map<std::string, int32_t>{{"Diamond_GoldPack", 3}}));
}

TEST_F(ShopServer, RefusesWhatCannotBeSoldAndStoresNothingForIt) {
    struct Case {
        const char* entry;
        int32_t units;
        int status;
        const char* error;
    };
    for (auto [entry, units, status, error] : {
             Case{"No_Such", 1, 404, "No such shop entry"},
             {"Diamond_GoldPack", 0, 400, "Buy 1 to 999 units"},
             {"Diamond_GoldPack", 1000, 400, "Buy 1 to 999 units"},
             {"Diamond_GoldPack", 11, 400, "Not enough diamonds"},
             {"Gold_Stones", 3, 409, "Purchase limit reached"},
             {"Medal_Tickets", 1, 400, "Not enough medals"},
             {"Ad_Gift", 1, 400, "That entry is not sold here"},
             {"Divine_Souls", 3, 400, "Not enough divine_ticket"},
             {"Crystal_Pass", 2, 409, "Purchase limit reached"},
             {"Divine_Package1", 1, 403, "Claim that Divine tier first"},
         }) {
        Response reply = Buy(entry, units);
        EXPECT_EQ(reply.status, status) << entry << " x" << units << ": " << reply.body;
        EXPECT_NE(reply.body.find(error), std::string::npos) << entry << ": " << reply.body;
    }
    EXPECT_TRUE(Counts().empty());
    EXPECT_TRUE(Read<PassListResponse>(Get("/shop/passes", player.idToken)).passes->empty());
}

TEST_F(ShopServer, PaysMedalsFromTheArenaProfileAndReturnsThemWhenThePurchaseIsLost) {
    auto medals = [this] {
        Store::Transaction transaction = server->GetStore().Begin();
        return sql::OneInteger(transaction.Db(), "SELECT arena_medal FROM arena_profiles WHERE uid = ?", player.uid);
    };
    {
        Store::Transaction transaction = server->GetStore().Begin();
        sql::Run(transaction.Db(),
                 "INSERT INTO arena_profiles (uid, rating, arena_medal, updated_at) VALUES (?, 1000, "
                 "250, 0)",
                 player.uid);
        transaction.Commit();
    }
    const std::string settlement = Guid::NewV4(ids).ToString();
    Response bought = Post("/shop/buy", R"({"shopEntryId":"Medal_Tickets","units":2})", player.idToken,
                           {{SETTLEMENT_HEADER, settlement}});
    ASSERT_EQ(bought.status, 200) << bought.body;
    auto reply = Read<ShopBuyResponse>(bought);
    EXPECT_EQ(reply.arenaMedal, 50);
    // The stored wallet is not what paid.
    EXPECT_EQ(reply.diamond, 1'000);
    EXPECT_EQ(medals(), 50);
    Response refused = Buy("Medal_Tickets");
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.find("Not enough medals"), std::string::npos) << refused.body;
    EXPECT_EQ(medals(), 50);

    // The client never applied the purchase: naming it lost gives the medals back and uncounts it.
    ASSERT_EQ(Save(player, "{}", {{LOST_SETTLEMENTS_HEADER, settlement}}).status, 200);
    EXPECT_EQ(medals(), 250);
    EXPECT_TRUE(Counts().empty());
}

TEST_F(ShopServer, CountsEachPeriodUnderItsOwnKeyAndStartsAgainWhenTheGameDayTurns) {
    // 2 March 2026 10:00 UTC: game day 2 March, ISO week 10.
    ASSERT_EQ(Buy("Gold_Stones", 2).status, 200);
    EXPECT_EQ(Buy("Gold_Stones").status, 409);
    ASSERT_EQ(Buy("Divine_Souls", 2).status, 200);
    EXPECT_EQ(Counts(), (std::map<std::string, int32_t>{{"Divine_Souls_2026-W10", 2}, {"Gold_Stones_2026-03-02", 2}}));
    // 08:59 UTC the next day is still the same game day; 09:00 is the next.
    Later(22 * 3600 + 59 * 60);
    EXPECT_EQ(Buy("Gold_Stones").status, 409);
    Later(60);
    EXPECT_EQ(Buy("Gold_Stones").status, 200);
    EXPECT_EQ(Counts(), (std::map<std::string, int32_t>{{"Divine_Souls_2026-W10", 2}, {"Gold_Stones_2026-03-03", 1}}));
}

TEST_F(ShopServer, PaysItemPricesFromTheStoredStockAndMultipliesIn64Bits) {
    // Twelve divine tickets buy two souls at five, not three.
    EXPECT_EQ(Buy("Divine_Souls", 2).status, 200);
    // 999 units at 3,000,000 gold are 2,997,000,000, past 32 bits.
    Upload(3'000'000'000, 0, 0, 0);
    Response bought = Buy("Gold_Dear", 999);
    ASSERT_EQ(bought.status, 200) << bought.body;
    EXPECT_EQ(Read<ShopBuyResponse>(bought).gold, 3'000'000);
    // The client uploads what is left; two more are then too dear.
    Upload(3'000'000, 0, 0, 0);
    EXPECT_EQ(Buy("Gold_Dear", 2).status, 400);
}

TEST_F(ShopServer, MembershipRaisesTheTicketLimitsAndSellsEachTiersPackageOnceAfterItsClaim) {
    ASSERT_EQ(Buy("Free_GoldTicket").status, 200);
    EXPECT_EQ(Buy("Free_GoldTicket").status, 409);
    // Tier 3 gives one more free ticket a day; tier 1 and 2 are claimed on the way.
    Claim(1);
    Claim(2);
    Claim(3);
    EXPECT_EQ(Buy("Free_GoldTicket").status, 200);
    EXPECT_EQ(Buy("Free_GoldTicket").status, 409);

    // The membership panel's body, two units of a package whose table allows five: it is sold once.
    EXPECT_EQ(Buy("Divine_Package2", 2).status, 409);
    Response bought = Buy("Divine_Package2");
    ASSERT_EQ(bought.status, 200) << bought.body;
    auto reply = Read<ShopBuyResponse>(bought);
    EXPECT_EQ(reply.crystal, 900);
    EXPECT_EQ(reply.packageItems, (std::vector<ShopBuyPackageItem>{{"diamond", 500}, {"gacha_monthly_pass", 1}}));
    EXPECT_EQ(Buy("Divine_Package2").status, 409);
}

TEST_F(ShopServer, AMonthlyPassRunsFromItsPurchaseBeforeTheClientAsks) {
    ASSERT_EQ(Buy("Crystal_Pass").status, 200);
    auto passes = Read<PassListResponse>(Get("/shop/passes", player.idToken));
    ASSERT_TRUE(passes.passes);
    EXPECT_EQ(*passes.passes,
              (std::vector<PassEntry>{{"gacha_monthly_pass", now.UnixSeconds() + MONTHLY_PASS_SECONDS}}));
    // A new month sells it again, and the second month runs on from the first.
    Later(31.0 * 24 * 3600);
    Upload(0, 0, 1'000, 0);
    ASSERT_EQ(Buy("Crystal_Pass").status, 200);
    passes = Read<PassListResponse>(Get("/shop/passes", player.idToken));
    EXPECT_EQ(passes.passes->at(0).expiresAtUnix, now.UnixSeconds() + MONTHLY_PASS_SECONDS);
}

} // namespace
} // namespace ostras::server
