/*
 * Builds a shop item from the fields a test varies, moving both strings in and leaving the other
 * fields of ShopItemSO at their defaults.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "rules/items/ShopAssets.h"

namespace ostras {

/// A shop entry of a test's own table.
inline ShopItemSO ShopEntry(std::string name, CurrencyType currency, int32_t price, std::string itemId,
                            int32_t quantity, int32_t limit = 0, RefreshPeriod period = RefreshPeriod::None) {
    // Designated initializers have to follow the order in which the struct declares its fields.
    return {.name = std::move(name),
            .currency = currency,
            .price = price,
            .quantityPerPurchase = quantity,
            .maxPurchases = limit,
            .refreshPeriod = period,
            .itemId = std::move(itemId)};
}

} // namespace ostras
