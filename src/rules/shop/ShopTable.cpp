/*
 * Loads the shop table from its two texts, checks it, finds entries in it and forms the keys that
 * purchases are counted under. ParseShopTable returns a table only after Problem finds nothing,
 * and Find and PurchaseKey rely on the unique, non-empty names that this ensures. A key is formed
 * from game time, so a UTC moment goes through GameTimeOf first.
 */
#include "rules/shop/ShopTable.h"

#include <set>

#include "base/ContentJson.h"
#include "base/Format.h"

namespace ostras {
namespace {

std::optional<std::string> EntryProblem(const ShopItemSO& entry) {
    // 0 passes, since PackageMultiplier counts it as one.
    if (entry.quantityPerPurchase < 0) return std::string("quantityPerPurchase: must not be below 0");
    if (entry.currency == CurrencyType::Item && entry.price > 0 && entry.costItemId.empty())
        return std::string("costItemId: an entry paid in an item names it");
    // A package may leave its own itemId empty, because its lines are what it grants.
    if (entry.itemType == ItemType::Package) {
        if (entry.packageItems.empty()) return std::string("packageItems: a package holds at least one line");
        for (size_t line = 0; line < entry.packageItems.size(); ++line) {
            if (entry.packageItems[line].itemId.empty())
                return fmt::format("packageItems[{}].itemId: a line names its item", line);
            if (entry.packageItems[line].quantity <= 0)
                return fmt::format("packageItems[{}].quantity: must be above 0", line);
        }
    } else if (entry.itemId.empty()) {
        return std::string("itemId: an entry names what it grants");
    }
    return std::nullopt;
}

} // namespace

// Scans tabs before packages. The pointer leads into the table's own vectors, so it must not
// outlive them or a change to them.
const ShopItemSO* ShopTable::Find(std::string_view entryId) const {
    for (const ShopTabSO& tab : tabs)
        for (const ShopItemSO& entry : tab.items)
            if (entry.name == entryId) return &entry;
    for (const ShopItemSO& entry : packages)
        if (entry.name == entryId) return &entry;
    return nullptr;
}

std::optional<std::string> ShopTable::Problem() const {
    // One set spans tabs and packages, because Find and PurchaseKey tell entries apart by name
    // alone.
    std::set<std::string, std::less<>> names;
    auto check = [&names](const ShopItemSO& entry, const std::string& where) -> std::optional<std::string> {
        if (entry.name.empty()) return where + ".name: an entry has a name, its id";
        if (!names.insert(entry.name).second) return fmt::format("{}.name: \"{}\" is given twice", where, entry.name);
        if (auto problem = EntryProblem(entry)) return where + "." + *problem;
        return std::nullopt;
    };
    for (size_t tab = 0; tab < tabs.size(); ++tab)
        for (size_t item = 0; item < tabs[tab].items.size(); ++item)
            if (auto problem = check(tabs[tab].items[item], fmt::format("tabs[{}].items[{}]", tab, item)))
                return problem;
    for (size_t item = 0; item < packages.size(); ++item)
        if (auto problem = check(packages[item], fmt::format("packages[{}]", item))) return problem;
    return std::nullopt;
}

Result<ShopTable> ParseShopTable(std::string_view tabsText, std::string_view packagesText) {
    Result<ShopTabsFile> tabs = json::ReadContent<ShopTabsFile>(tabsText);
    if (!tabs) return Failure{fmt::format("{}: {}", SHOP_TABS_FILE, tabs.error)};
    Result<ShopPackagesFile> packages = json::ReadContent<ShopPackagesFile>(packagesText);
    if (!packages) return Failure{fmt::format("{}: {}", SHOP_PACKAGES_FILE, packages.error)};
    ShopTable table{.tabs = std::move(tabs->tabs), .packages = std::move(packages->packages)};
    // The problem's path tells which file to blame, so Problem must keep starting its messages
    // with "tabs" or "packages". A name used in both is reported against the packages, which are
    // checked last.
    if (auto problem = table.Problem())
        return Failure{
            fmt::format("{}: {}", problem->starts_with("packages") ? SHOP_PACKAGES_FILE : SHOP_TABS_FILE, *problem)};
    return table;
}

DateTime GameTimeOf(DateTime utc) {
    // 08:59 UTC on 2 March becomes 23:59 on 1 March, still the earlier game day; 09:00 UTC becomes
    // 00:00 on 2 March.
    return utc.AddTicks(-int64_t{9} * 3600 * DateTime::TICKS_PER_SECOND);
}

std::string PurchaseKey(const ShopItemSO& entry, DateTime gameTime) {
    switch (entry.refreshPeriod) {
        case RefreshPeriod::Daily: return entry.name + "_" + format::Date(gameTime, "yyyy-MM-dd");
        case RefreshPeriod::Weekly: {
            // The year must come from the week, not the date: 1 January 2021 lies in 2020-W53.
            const IsoWeek week = gameTime.WeekOfYear();
            return entry.name + "_" + format::Fill("{0}-W{1:D2}", {week.year, week.week});
        }
        case RefreshPeriod::Monthly: return entry.name + "_" + format::Date(gameTime, "yyyy-MM");
        case RefreshPeriod::None: break;
    }
    return entry.name;
}

} // namespace ostras
