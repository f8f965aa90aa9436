#pragma once

#include <cstdint>
#include <vector>

#include "base/Json.h"
#include "rules/items/RuneTypes.h"

/// The rune-shard summon: the pinned rune types in order, the locked one among them and the pity counter.
namespace ostras {

struct SigilGachaSaveData {
    std::vector<RuneType> pinnedTypes;
    RuneType lockedType{};
    int32_t pityCounter = 0;

    JSON_FIELDS(pinnedTypes, lockedType, pityCounter)
    bool operator==(const SigilGachaSaveData&) const = default;
};

} // namespace ostras
