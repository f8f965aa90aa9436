#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// Purchase counts by item id, as parallel lists. The shop always writes it empty and never reads it, since the
/// purchase counts live on the server.
namespace ostras {

struct ShopSaveData {
    std::vector<std::string> itemIds;
    std::vector<int32_t> counts;

    JSON_FIELDS(itemIds, counts)
    bool operator==(const ShopSaveData&) const = default;
};

} // namespace ostras
