#include <memory>

#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/shop/ShopPanelUI.h"
#include "rules/shop/ShopTable.h"
#include "tests/game/liveops/LiveOpsFixture.h"
#include "tests/rules/shop/ShopEntries.h"

namespace ostras {
namespace {

/// One tab: stones for gold, limited to three a game day; a gold pack for diamonds; a free ticket; tickets for
/// medals; souls for divine tickets. The server sells by the same tab. The game's clock starts on 2 March 2026 at
/// 10:00 UTC, game day 2 March.
class ShopPurchases : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        ShopTabSO tab;
        tab.items = {ShopEntry("Gold_Stones", CurrencyType::Gold, 1000, "reforge_stone", 10, 3, RefreshPeriod::Daily),
                     ShopEntry("Diamond_GoldPack", CurrencyType::Diamond, 100, "gold", 50000),
                     ShopEntry("Free_GoldTicket", CurrencyType::Gold, 0, "gold_ticket", 1),
                     ShopEntry("Medal_Tickets", CurrencyType::ArenaMedal, 100, "arena_ticket", 2),
                     ShopEntry("Divine_Souls", CurrencyType::Item, 5, "divine_soul", 1)};
        tab.items[4].costItemId = "divine_ticket";
        server.UseShop({.tabs = {tab}});
        LaunchWithHero();
        shop = &Object::Create("Shop").Add<ShopPanelUI>();
        shop->shopTabs = {tab};
        Step();
    }

    const ShopItemSO& At(int index) const { return shop->shopTabs[0].items[static_cast<size_t>(index)]; }

    /// A buy of the first tab played to its end: whether it was counted.
    void BuyAndWait(int index, int units) {
        const int before = logged.Count("[Shop] Server buy");
        shop->BuyItem(index, units, false);
        PlayUntil([&] { return logged.Count("[Shop] Server buy") > before; }, 15);
        ASSERT_GT(logged.Count("[Shop] Server buy"), before);
    }

    void FetchAndWait() {
        auto done = std::make_shared<bool>(false);
        shop->FetchPurchaseCounts([done] { *done = true; });
        PlayUntil([done] { return *done; }, 15);
        ASSERT_TRUE(*done);
    }

    Ref<ShopPanelUI> shop;
};

TEST_F(ShopPurchases, BuysNoMoreThanTheLimitLeftAndTheWalletPays) {
    HoldWallet(10'500, 250, 0);
    items->AddItem("divine_ticket", 12);
    struct Case {
        int index;
        int32_t bought;
        int32_t most;
    };
    for (auto [index, bought, most] : {Case{0, 2, 1}, // ten affordable, one left of three
                                       {0, 3, 0},     // the limit reached
                                       {0, 0, 3},     // the limit, not the ten
                                       {1, 0, 2},     // 250 diamonds at 100
                                       {2, 0, 999},   // free and unlimited
                                       {3, 0, 0},     // no arena profile, no medals
                                       {4, 0, 2}}) {  // twelve divine tickets at five
        EXPECT_EQ(shop->GetMaxBuyableUnits(&At(index), bought), most) << At(index).name << " with " << bought;
    }
    EXPECT_EQ(shop->GetMaxBuyableUnits(nullptr, 0), 0);
    EXPECT_TRUE(shop->CanAfford(At(4)));
    EXPECT_FALSE(shop->CanAfford(At(3)));
    EXPECT_EQ(shop->GetItemCurrencyName("old_token"), "old_token");
    EXPECT_EQ(ShopPanelUI::GetCurrencyName(CurrencyType::ArenaMedal), "Medal");
}

TEST_F(ShopPurchases, PackagesAndGrantsCountEveryUnitIn64Bits) {
    ShopItemSO package = ShopEntry("Pack", CurrencyType::Crystal, 10, "", 0);
    package.itemType = ItemType::Package;
    package.packageItems = {{.itemId = "diamond", .quantity = 30},
                            {.itemId = "", .quantity = 5},
                            {.itemId = "skill_book", .quantity = 0},
                            {.itemId = "reforge_stone", .quantity = 4}};
    // A quantity of 0 counts as one a unit.
    EXPECT_EQ(ShopPanelUI::BuildPackagePayload(package, 2),
              (std::vector<ShopBuyPackageItem>{{"diamond", 60}, {"reforge_stone", 8}}));
    shop->GrantItem(package, 2);
    EXPECT_EQ(hero->stats.diamond, 60);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 8);
    EXPECT_FALSE(ShopPanelUI::BuildPackagePayload(At(0), 2));

    // A single item with a quantity of 0 grants nothing; 999 units of 3,000,000 are past 32 bits.
    shop->GrantItem(ShopEntry("None", CurrencyType::Gold, 1, "skill_fragment", 0), 5);
    EXPECT_EQ(items->GetQuantity("skill_fragment"), 0);
    shop->GrantItem(ShopEntry("Many", CurrencyType::Gold, 1, "skill_fragment", 3'000'000), 999);
    EXPECT_EQ(items->GetQuantity("skill_fragment"), 2'997'000'000);
    // An id the catalogue lacks still arrives, as a plain stack.
    ShopPanelUI::GrantSingle(items.Get(), "old_token", 4);
    EXPECT_EQ(items->GetQuantity("old_token"), 4);
    EXPECT_TRUE(logged.Contains("[Shop] Item 'old_token' is not in the ItemDatabase"));
}

TEST_F(ShopPurchases, ABuyIsSettledByTheServerThenGrantedAndCounted) {
    SignInGuest();
    SetWallet(50'000, 1'000, 0);
    BuyAndWait(1, 3);
    EXPECT_TRUE(logged.Contains("[Shop] Server buy OK: gold x50000"));
    // The server took the price; the client added the gold it bought.
    EXPECT_EQ(hero->stats.diamond, 700);
    EXPECT_EQ(hero->stats.gold, 200'000);
    EXPECT_EQ(shop->GetPurchaseCount("Diamond_GoldPack"), 3);
    const auto sent = server.RequestsTo("/shop/buy");
    ASSERT_EQ(sent.size(), 1u);
    Result<ShopBuyRequest> body = json::Read<ShopBuyRequest>(sent[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->price, 300);
    EXPECT_EQ(body->quantity, 150'000);
    EXPECT_EQ(body->currency, "Diamond");
    EXPECT_EQ(body->refreshPeriod, "None");

    // Stones under today's key, up to the limit; the tile's units are cut to what is left.
    StoreWallet();
    BuyAndWait(0, 5);
    EXPECT_EQ(shop->GetPurchaseCount("Gold_Stones_2026-03-02"), 3);
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 30);
    EXPECT_EQ(hero->stats.gold, 197'000);
    // The limit reached is refused before any request.
    shop->BuyItem(0, 1, false);
    Play(1);
    EXPECT_EQ(server.Count("/shop/buy"), 2);
}

TEST_F(ShopPurchases, ARefusedBuyGrantsAndCountsNothing) {
    SignInGuest();
    SetWallet(50'000, 0, 0);
    BuyAndWait(0, 3);
    // A restore forgets the counts, so the client tries again; the server refuses.
    shop->FromSaveData(ShopSaveData{});
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&At(0)), 0);
    StoreWallet();
    BuyAndWait(0, 1);
    EXPECT_TRUE(logged.Contains("[Shop] Server buy failed"));
    EXPECT_EQ(items->GetQuantity("reforge_stone"), 30);
    EXPECT_EQ(hero->stats.gold, 47'000);
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&At(0)), 0);
    // The server's counts come back with the next fetch.
    FetchAndWait();
    EXPECT_EQ(shop->GetPurchaseCountForEntry(&At(0)), 3);
}

TEST_F(ShopPurchases, AFetchReplacesTheCountsAndACallerNeverWaitsForOneInFlight) {
    SignInGuest();
    shop->IncrementPurchaseCount("Old_Key", 0);
    EXPECT_EQ(shop->GetPurchaseCount("Old_Key"), 1);
    server.Answer("/shop/purchase-counts", 200, R"({"keys":["A","","C"],"units":[4,5]})");
    shop->FetchPurchaseCounts();
    bool ranAtOnce = false;
    shop->FetchPurchaseCounts([&ranAtOnce] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    Play(1);
    // Three keys and two counts: the first two, the empty one skipped.
    EXPECT_EQ(shop->GetPurchaseCount("A"), 4);
    EXPECT_EQ(shop->GetPurchaseCount("C"), 0);
    EXPECT_EQ(shop->GetPurchaseCount("Old_Key"), 0);
    // A failure keeps the counts there are.
    server.Answer("/shop/purchase-counts", 500, R"({"error":"down"})");
    FetchAndWait();
    EXPECT_EQ(shop->GetPurchaseCount("A"), 4);
    EXPECT_TRUE(logged.Contains("[Shop] purchase-counts fetch failed"));
    EXPECT_TRUE(shop->ToSaveData().itemIds.empty());
}

} // namespace
} // namespace ostras
