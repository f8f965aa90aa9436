#pragma once

#include <cstdint>
#include <vector>

#include "rules/items/ShopAssets.h"
#include "rules/shop/ShopRecords.h"

/// The arithmetic of a sale that the shop and the server must agree on: how many units one request may buy, what
/// they cost, and what a package's lines come to for all of them. Prices and quantities are multiplied in 64 bits,
/// since 999 units of a price near the 32-bit limit are far past it.
namespace ostras {

/// The most units one request buys.
inline constexpr int32_t SHOP_UNIT_CAP = 999;

/// A package with at least one line; it grants its lines, not its item.
bool IsPackageEntry(const ShopItemSO& entry);

/// The price of `units` (at least one) of the entry; 0 for a free entry.
int64_t TotalPrice(const ShopItemSO& entry, int32_t units);

/// What a unit is multiplied by for a package's lines: units (at least one) times the entry's quantity (at least
/// one).
int64_t PackageMultiplier(const ShopItemSO& entry, int32_t units);

/// Each line of a package with an item and a quantity above 0, with its total for `units`; empty for an entry that
/// is no package.
std::vector<ShopBuyPackageItem> PackageTotals(const ShopItemSO& entry, int32_t units);

} // namespace ostras
