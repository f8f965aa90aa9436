#include "rules/shop/ShopTable.h"

#include <string>

#include <gtest/gtest.h>

#include "base/Json.h"

namespace ostras {
namespace {

constexpr std::string_view SHOP_NO_PACKAGES = R"({"packages":[]})";

// Designers write an entry's kind, its currency and its period by name, and the table writes them back so; a
// number or a name that is no value is refused, naming the file and the field.
TEST(ShopTable, ReadsAndWritesAnEntrysKindCurrencyAndPeriodByName) {
    Result<ShopTable> table = ParseShopTable(
        R"({"tabs":[{"tabName":"Gems","currencyType":"Item","items":[{"name":"Pack","itemType":"Package",)"
        R"("currency":"ArenaMedal","refreshPeriod":"Weekly","packageItems":[{"itemId":"gold","quantity":5}]}]}]})",
        SHOP_NO_PACKAGES);
    ASSERT_TRUE(table) << table.error;
    const ShopItemSO& entry = table->tabs[0].items[0];
    EXPECT_EQ(table->tabs[0].currencyType, CurrencyType::Item);
    EXPECT_EQ(entry.itemType, ItemType::Package);
    EXPECT_EQ(entry.currency, CurrencyType::ArenaMedal);
    EXPECT_EQ(entry.refreshPeriod, RefreshPeriod::Weekly);
    Result<std::string> written = json::Write(entry);
    ASSERT_TRUE(written);
    for (const char* pair : {R"("itemType":"Package")", R"("currency":"ArenaMedal")", R"("refreshPeriod":"Weekly")"})
        EXPECT_NE(written->find(pair), std::string::npos) << *written;

    struct Case {
        const char* field;
        const char* value;
    };
    for (auto [field, value] :
         {Case{"currency", "1"}, {"currency", R"("Gems")"}, {"itemType", "2"}, {"refreshPeriod", R"("daily")"}}) {
        const std::string tabs =
            std::string(R"({"tabs":[{"items":[{"name":"A","itemId":"gold",")") + field + "\":" + value + "}]}]}";
        Result<ShopTable> refused = ParseShopTable(tabs, SHOP_NO_PACKAGES);
        ASSERT_FALSE(refused) << field << " " << value;
        EXPECT_NE(refused.error.find("shop/shop.json"), std::string::npos) << refused.error;
        EXPECT_NE(refused.error.find(std::string("items[0].") + field), std::string::npos) << refused.error;
    }
}

// Client and server count by the same keys: the game day turns at 09:00 UTC, and a week belongs to its ISO year.
TEST(ShopTable, CountsAnEntryUnderTheKeyOfItsPeriodOnTheGameDay) {
    struct Case {
        RefreshPeriod period;
        int month;
        int day;
        int hour;
        int minute;
        const char* key;
    };
    ShopItemSO entry{.name = "Pack"};
    for (auto [period, month, day, hour, minute, key] : {
             Case{RefreshPeriod::None, 3, 2, 10, 0, "Pack"},
             {RefreshPeriod::Daily, 3, 3, 8, 59, "Pack_2026-03-02"},
             {RefreshPeriod::Daily, 3, 3, 9, 0, "Pack_2026-03-03"},
             {RefreshPeriod::Monthly, 4, 1, 8, 59, "Pack_2026-03"},
             {RefreshPeriod::Monthly, 4, 1, 9, 0, "Pack_2026-04"},
             {RefreshPeriod::Weekly, 12, 28, 8, 59, "Pack_2026-W52"},
             {RefreshPeriod::Weekly, 12, 28, 9, 0, "Pack_2026-W53"},
         }) {
        entry.refreshPeriod = period;
        EXPECT_EQ(PurchaseKey(entry, GameTimeOf(*DateTime::FromCalendar(2026, month, day, hour, minute))), key);
    }
    // 1 January 2027, a Friday, is in the last week of 2026.
    entry.refreshPeriod = RefreshPeriod::Weekly;
    EXPECT_EQ(PurchaseKey(entry, GameTimeOf(*DateTime::FromCalendar(2027, 1, 1, 9, 0))), "Pack_2026-W53");
    EXPECT_EQ(PurchaseKey(entry, GameTimeOf(*DateTime::FromCalendar(2027, 1, 4, 9, 0))), "Pack_2027-W01");
}

} // namespace
} // namespace ostras
