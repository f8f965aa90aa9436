#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"

/// The equipment summon: the free summons of the game day, the summon level and experience, the pass bonus and
/// passes, and for each summon type its total summons, milestone bonus level and repeat counter as parallel lists.
/// The bonus is written for information only; a restore works it out again from the passes.
namespace ostras {

/// What an equipment summon draws from: every slot, or one slot. The equipment summon names this as its own nested
/// SummonType.
enum class SummonType : int32_t { All = 0, Weapon = 1, Helmet = 2, Bracelet = 3, Ring = 4, Armor = 5, Boots = 6 };

struct GachaSaveData {
    /// The game day ("yyyy-MM-dd") to which `freeSummonsUsed` belongs.
    std::string freeSummonDateKey;
    int32_t freeSummonsUsed = 0;
    int32_t summonLevel = 1;
    int32_t summonExp = 0;
    int32_t buffBonus = 0;
    bool hasLifetimePass = false;
    /// Unix seconds; 0 is none.
    int64_t monthlyPassExpiry = 0;
    std::vector<SummonType> typeKeys;
    std::vector<int32_t> typeSummons;
    std::vector<int32_t> typeBonusLevels;
    std::vector<int32_t> typeRepeatCounters;

    JSON_FIELDS(freeSummonDateKey, freeSummonsUsed, summonLevel, summonExp, buffBonus, hasLifetimePass,
                monthlyPassExpiry, typeKeys, typeSummons, typeBonusLevels, typeRepeatCounters)
    bool operator==(const GachaSaveData&) const = default;
};

} // namespace ostras
