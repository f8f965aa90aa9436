#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

/// The shop's requests and replies. The shop sends an entry with its price, currency, units, limit and package
/// lines, as a player would see them; the server reads only the entry's id and the units, and sells by its own
/// table. Its reply holds the wallet's balances after the price and before the goods, which the client grants
/// itself, currencies too.
namespace ostras {

/// One line of a package in a request: the total of that item for all units.
struct ShopBuyPackageItem {
    std::string itemId;
    int64_t quantity = 0;

    JSON_FIELDS(itemId, quantity)
    bool operator==(const ShopBuyPackageItem&) const = default;
};

struct ShopBuyRequest {
    std::string itemId;
    std::string shopEntryId;
    /// The price of all units, which 999 units of a dear entry take past 32 bits.
    int64_t price = 0;
    /// The name of the CurrencyType: "Gold", "ArenaMedal", "Item".
    std::string currency;
    int32_t units = 1;
    std::string costItemId;
    /// The entry's quantity of all units.
    int64_t quantity = 0;
    /// The entry's own limit, before membership.
    int32_t maxPurchases = 0;
    /// "None", "Daily", "Weekly" or "Monthly".
    std::string refreshPeriod;
    std::vector<ShopBuyPackageItem> packageItems;

    JSON_FIELDS(itemId, shopEntryId, price, currency, units, costItemId, quantity, maxPurchases, refreshPeriod,
                packageItems)
};

/// The balances after the price. The membership ladder reads the package's lines from the same reply.
struct ShopBuyResponse {
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    int64_t arenaMedal = 0;
    std::vector<ShopBuyPackageItem> packageItems;

    JSON_FIELDS(gold, diamond, crystal, arenaMedal, packageItems)
    bool HasBalances() const { return gold && diamond && crystal; }
};

/// The units bought under each current purchase key, as parallel lists.
struct PurchaseCountsResponse {
    std::vector<std::string> keys;
    std::vector<int32_t> units;

    JSON_FIELDS(keys, units)
};

} // namespace ostras
