#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Result.h"
#include "rules/items/ShopAssets.h"

/// Everything the game sells, as one table that the shop draws and the server settles by: the shop's tabs of
/// entries (content/shop/shop.json) and the membership packages, one a tier, which no tab shows
/// (content/shop/packages.json). The server takes price, limit and contents from here by entry id, never from a
/// request's body, so a shop that changes needs a new table on both sides, not a new build.
namespace ostras {

struct ShopTable {
    std::vector<ShopTabSO> tabs;
    /// Sold from the membership panel, not from a tab.
    std::vector<ShopItemSO> packages;

    /// The entry of that id in a tab or among the packages; null when there is none.
    const ShopItemSO* Find(std::string_view entryId) const;
    /// Why the table cannot be sold from: an entry without a name or with a name given twice, a negative
    /// quantity, an Item price without a cost item, a package without lines, a line without an item. None when it
    /// is sound.
    std::optional<std::string> Problem() const;
};

inline constexpr std::string_view SHOP_TABS_FILE = "shop/shop.json";
inline constexpr std::string_view SHOP_PACKAGES_FILE = "shop/packages.json";

/// The file of tabs, and of packages: an object with the one list.
struct ShopTabsFile {
    std::vector<ShopTabSO> tabs;
    JSON_FIELDS(tabs)
};
struct ShopPackagesFile {
    std::vector<ShopItemSO> packages;
    JSON_FIELDS(packages)
};

/// Reads the texts of both files, refusing misspelt keys and an unsound table; a fault names its file.
Result<ShopTable> ParseShopTable(std::string_view tabsText, std::string_view packagesText);

/// The key under which an entry's units are counted in the period of that moment of game time (GameTime::Now,
/// the UTC clock less nine hours): the entry's name alone without a period, else the name, "_" and the game day
/// ("2026-03-02"), the ISO week with its own year ("2026-W53") or the month ("2026-03"). Client and server count
/// by the same keys, so that a limit starts again by itself when its period turns.
std::string PurchaseKey(const ShopItemSO& entry, DateTime gameTime);

/// The moment of game time of a UTC moment: its date is the game day, which begins at 09:00 UTC.
DateTime GameTimeOf(DateTime utc);

} // namespace ostras
