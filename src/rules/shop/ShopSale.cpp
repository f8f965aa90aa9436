/*
 * Multiplies an entry's price and package lines by the units asked for, counting fewer than one
 * unit as one and not applying SHOP_UNIT_CAP itself.
 */
#include "rules/shop/ShopSale.h"

#include <algorithm>

#include "base/Numbers.h"

namespace ostras {

bool IsPackageEntry(const ShopItemSO& entry) {
    return entry.itemType == ItemType::Package && !entry.packageItems.empty();
}

int64_t TotalPrice(const ShopItemSO& entry, int32_t units) {
    if (entry.price <= 0) return 0;
    return SaturatingMul(int64_t{entry.price}, std::max(units, 1));
}

int64_t PackageMultiplier(const ShopItemSO& entry, int32_t units) {
    return SaturatingMul(int64_t{std::max(entry.quantityPerPurchase, 1)}, std::max(units, 1));
}

std::vector<ShopBuyPackageItem> PackageTotals(const ShopItemSO& entry, int32_t units) {
    std::vector<ShopBuyPackageItem> lines;
    if (!IsPackageEntry(entry)) return lines;
    // With a quantityPerPurchase of 2 and 3 units the multiplier is 6, so a line of 5 comes to 30.
    // Lines naming the same item stay separate.
    const int64_t multiplier = PackageMultiplier(entry, units);
    for (const PackageItem& line : entry.packageItems)
        if (!line.itemId.empty() && line.quantity > 0)
            lines.push_back({.itemId = line.itemId, .quantity = SaturatingMul(multiplier, int64_t{line.quantity})});
    return lines;
}

} // namespace ostras
