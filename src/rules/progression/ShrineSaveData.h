#pragma once

#include <cstdint>

#include "base/Json.h"

/// The shrine: its level and experience, when it was last activated and when the record was written, both in
/// ticks of 100 ns since 0001-01-01T00:00:00 UTC (0 is never). The time of writing lets the shrine credit the
/// experience it earned while the game was closed.
namespace ostras {

struct ShrineSaveData {
    int32_t level = 0;
    int32_t currentExp = 0;
    int64_t lastActivatedTicks = 0;
    int64_t lastExpClaimTicks = 0;

    JSON_FIELDS(level, currentExp, lastActivatedTicks, lastExpClaimTicks)
    bool operator==(const ShrineSaveData&) const = default;
};

} // namespace ostras
