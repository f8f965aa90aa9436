#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The item stock: one pair of item id and 64-bit quantity per entry, as two parallel lists.
namespace ostras {

struct ItemInventorySaveData {
    std::vector<std::string> itemIds;
    std::vector<int64_t> quantities;

    JSON_FIELDS(itemIds, quantities)
    bool operator==(const ItemInventorySaveData&) const = default;
};

} // namespace ostras
