#pragma once

#include <cstdint>

#include "base/Json.h"

/// The soul stone: its level (1 to 500), the experience inside that level, and the server's count of rolls made
/// for the player, which only grows.
namespace ostras {

struct SoulStoneSaveData {
    int32_t level = 1;
    int32_t currentExp = 0;
    int64_t totalRolls = 0;

    JSON_FIELDS(level, currentExp, totalRolls)
    bool operator==(const SoulStoneSaveData&) const = default;
};

} // namespace ostras
