#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The highest cleared floor of each dungeon, as two lists: ids and floors at matching positions.
namespace ostras {

struct DungeonProgressSaveData {
    std::vector<std::string> dungeonIds;
    std::vector<int32_t> highestFloors;

    JSON_FIELDS(dungeonIds, highestFloors)
    bool operator==(const DungeonProgressSaveData&) const = default;
};

} // namespace ostras
