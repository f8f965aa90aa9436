#pragma once

#include <cstdint>
#include <vector>

#include "base/Json.h"

/// Awakening: the level of each of the six awakened stats (attack, HP, armour penetration, magic penetration,
/// defence, magic resistance), the rank from 0 (Mortal) to 5 (Divine), and whether the player hid the Divine rank's
/// back-slot and head-slot cosmetics. The record stores "hidden" where the awakening system holds "visible". The
/// awakening system names this record as its own nested AwakeningSaveData.
namespace ostras {

struct AwakeningSaveData {
    static constexpr size_t STAT_COUNT = 6;

    std::vector<int32_t> statLevels = std::vector<int32_t>(STAT_COUNT, 0);
    int32_t rankIndex = 0;
    bool backSlotHidden = false;
    bool headSlotHidden = false;

    JSON_FIELDS(statLevels, rankIndex, backSlotHidden, headSlotHidden)
    bool operator==(const AwakeningSaveData&) const = default;
};

} // namespace ostras
