/*
 * Reads the shipped content as the server's tables and again as the game's own, and checks that
 * the shop in it supplies what the game spends. One pass over the tabs tests each entry and
 * gathers item ids, currencies and refresh periods. The gathered sets are compared with fixed
 * lists afterwards, so those comparisons have to stay below the loop. Ticket entries are looked up
 * by name instead.
 */
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "game/items/ItemDatabase.h"
#include "game/shop/ShopCatalogue.h"
#include "rules/shop/DivineLadder.h"
#include "rules/shop/ShopSale.h"
#include "scenes/Game.h"

namespace ostras {
namespace {

class ShopContent : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }
};

// The shop the player is shown is the one the server sells by, and it sells what the rest of the game spends: the
// tickets whose limits membership raises, each with a limit, and a source for every ticket, stone and pass that
// nothing else hands out. Nothing is paid with adverts, which never show.
TEST_F(ShopContent, SellsEveryTicketMembershipRaisesAndASourceOfWhatTheGameSpends) {
    Result<ServerTables> tables = ServerTablesOfContent(Content::Root());
    ASSERT_TRUE(tables) << tables.error;
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const ShopCatalogue* catalogue = ShopCatalogue::Current();
    ASSERT_TRUE(catalogue);
    const ShopTable& shop = catalogue->table;
    EXPECT_EQ(tables->shop.tabs.size(), shop.tabs.size());

    // std::less<> lets contains take the string_view ids below as they are; a string is not made
    // from a string_view implicitly.
    std::set<std::string, std::less<>> sold;
    std::set<CurrencyType> currencies;
    std::set<RefreshPeriod> periods;
    bool package = false;
    bool equipment = false;
    for (const ShopTabSO& tab : shop.tabs) {
        EXPECT_FALSE(tab.tabName.empty());
        for (const ShopItemSO& entry : tab.items) {
            EXPECT_NE(entry.currency, CurrencyType::Ad) << entry.name;
            EXPECT_NE(entry.currency, CurrencyType::Contribution) << entry.name;
            EXPECT_FALSE(entry.itemName.empty()) << entry.name;
            // The price of SHOP_UNIT_CAP units stays at or under 2^40, about 1.1 trillion. The
            // int64_t is needed because shifting a 32-bit int by 40 is undefined.
            EXPECT_LE(TotalPrice(entry, SHOP_UNIT_CAP), int64_t{1} << 40) << entry.name;
            currencies.insert(entry.currency);
            periods.insert(entry.refreshPeriod);
            package = package || IsPackageEntry(entry);
            const ItemSO* item = ItemDatabase::Shipped()->Get(entry.itemId);
            equipment = equipment || (item && item->category == ItemCategory::Equipment);
            sold.insert(entry.itemId);
            // What lies inside a package counts as sold, so a ticket found only in a bundle still
            // has a source.
            for (const PackageItem& line : entry.packageItems) sold.insert(line.itemId);
        }
    }
    for (const auto& names : {std::vector<std::string_view>(FREE_TICKET_ENTRIES.begin(), FREE_TICKET_ENTRIES.end()),
                              std::vector<std::string_view>(PAID_TICKET_ENTRIES.begin(), PAID_TICKET_ENTRIES.end())})
        for (std::string_view name : names) {
            const ShopItemSO* entry = shop.Find(name);
            ASSERT_TRUE(entry) << name;
            EXPECT_GT(entry->maxPurchases, 0) << name;
            // Comparing the two bools checks both directions: a Free_ name must cost nothing, and
            // a name without the prefix must have a price above zero.
            EXPECT_EQ(entry->price <= 0, name.starts_with("Free_")) << name;
        }
    // Equality fails on a currency too many as well as on one missing, so an entry in a new
    // currency needs this list changed.
    EXPECT_EQ(currencies, (std::set<CurrencyType>{CurrencyType::Gold, CurrencyType::Diamond, CurrencyType::Crystal,
                                                  CurrencyType::ArenaMedal, CurrencyType::Item}));
    EXPECT_EQ(periods.size(), 4u);
    EXPECT_TRUE(package);
    EXPECT_TRUE(equipment);
    for (std::string_view id :
         {"targeted_gacha", "sigil_ticket", "reroll_stone", "refined_stone", "divine_soul", "divine_ticket",
          "gacha_monthly_pass", "blessing_monthly_pass", "gacha_lifetime_pass", "dungeon_lifetime_pass",
          "arena_lifetime_pass", "soul_lifetime_pass", "shrine_lifetimepass"})
        EXPECT_TRUE(sold.contains(id)) << id << " has no source";
}

} // namespace
} // namespace ostras
