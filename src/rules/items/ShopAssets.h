#pragma once

#include <string>
#include <vector>

#include "base/Json.h"
#include "rules/items/ItemTypes.h"

/// What the shop and the guild shop sell, as their designers describe it: an entry with its price and limit, the
/// lines of a package, and a tab of entries. An entry is known by its name, which the shop sends to the server as
/// the entry's id and builds its purchase-count keys from. A new record has these defaults.
namespace ostras {

/// One line of a package.
struct PackageItem {
    std::string itemId;
    int32_t quantity = 0;
    /// A name of content/icons.txt.
    std::string icon;

    JSON_FIELDS(itemId, quantity, icon)
    bool operator==(const PackageItem&) const = default;
};

struct ShopItemSO {
    /// The entry's id.
    std::string name;
    std::string itemName;
    std::string description;
    std::string icon;
    /// A Package with at least one line grants its lines; every other kind grants `itemId`.
    ItemType itemType = ItemType::Material;
    CurrencyType currency = CurrencyType::Gold;
    /// The price of one unit.
    int32_t price = 100;
    /// What is paid with when `currency` is Item.
    std::string costItemId;
    int32_t quantityPerPurchase = 1;
    std::vector<PackageItem> packageItems;
    /// Purchases allowed in each period; 0 or less is no limit. Membership raises it for some entries.
    int32_t maxPurchases = 0;
    RefreshPeriod refreshPeriod = RefreshPeriod::None;
    std::string itemId;

    JSON_FIELDS(name, itemName, description, icon, itemType, currency, price, costItemId, quantityPerPurchase,
                packageItems, maxPurchases, refreshPeriod, itemId)
    bool operator==(const ShopItemSO&) const = default;
};

struct ShopTabSO {
    std::string tabName = "Gold Shop";
    std::string tabIcon;
    CurrencyType currencyType = CurrencyType::Gold;
    std::vector<ShopItemSO> items;

    JSON_FIELDS(tabName, tabIcon, currencyType, items)
};

} // namespace ostras
