#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Json.h"
#include "rules/items/EquipmentTypes.h"

/// The equipment inventory: the reforge stones, one entry per stack in six parallel lists, and the reforge
/// counters of each stack key ("slot_affinity_weaponType_gradeIndex") as key and value lists.
namespace ostras {

struct InventorySaveData {
    int64_t reforgeStones = 0;
    std::vector<EquipSlot> slots;
    /// Grade indices, tier × 4 + level − 1.
    std::vector<int32_t> grades;
    std::vector<int32_t> quantities;
    std::vector<int32_t> enhanceLevels;
    std::vector<WeaponAffinity> affinities;
    std::vector<WeaponType> weaponTypes;
    /// Failed reforge attempts since the last success of each key.
    std::vector<std::string> failKeys;
    std::vector<int32_t> failValues;
    /// Every reforge attempt of each key, never reset.
    std::vector<std::string> attemptKeys;
    std::vector<int32_t> attemptValues;

    JSON_FIELDS(reforgeStones, slots, grades, quantities, enhanceLevels, affinities, weaponTypes, failKeys, failValues,
                attemptKeys, attemptValues)
    bool operator==(const InventorySaveData&) const = default;
};

} // namespace ostras
