#pragma once

#include <cstdint>
#include <vector>

#include "base/Json.h"
#include "rules/items/EquipmentTypes.h"

/// The six pieces the hero wears, as five lists indexed by equipment slot. A new record has six empty slots (false
/// and 0). Records written before affinities and weapon types were kept have shorter lists, and whoever restores
/// them reads a missing entry as 0. The arena also sends this record whole as the player's equipment.
namespace ostras {

struct EquipmentSaveData {
    static constexpr size_t SLOT_COUNT = 6;

    std::vector<bool> hasItem = std::vector<bool>(SLOT_COUNT, false);
    /// Tier × 4 + level − 1, 0 (D1) to 27 (SSS4).
    std::vector<int32_t> gradeIndex = std::vector<int32_t>(SLOT_COUNT, 0);
    /// The reforge level.
    std::vector<int32_t> enhanceLevel = std::vector<int32_t>(SLOT_COUNT, 0);
    std::vector<WeaponAffinity> affinity = std::vector<WeaponAffinity>(SLOT_COUNT, WeaponAffinity::None);
    std::vector<WeaponType> weaponType = std::vector<WeaponType>(SLOT_COUNT, WeaponType::Sword);

    JSON_FIELDS(hasItem, gradeIndex, enhanceLevel, affinity, weaponType)
    bool operator==(const EquipmentSaveData&) const = default;
};

} // namespace ostras
