#pragma once

#include <cstdint>

#include "base/Json.h"

/// When the idle reward was last claimed, in ticks of 100 ns since 0001-01-01T00:00:00 UTC; 0 or less is none.
namespace ostras {

struct IdleRewardSaveData {
    int64_t lastClaimTicks = 0;

    JSON_FIELDS(lastClaimTicks)
    bool operator==(const IdleRewardSaveData&) const = default;
};

} // namespace ostras
