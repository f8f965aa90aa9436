#pragma once

#include <optional>

#include "rules/items/EquipmentTypes.h"

/// The weapon in the hero's hand as the hero's code sees it: its kind and affinity. Damage bonuses, enemy
/// reductions and the basic attack's path all follow it.
namespace ostras {

struct HeroWeapon {
    WeaponType type = WeaponType::Sword;
    WeaponAffinity affinity = WeaponAffinity::None;

    bool operator==(const HeroWeapon&) const = default;

    /// What the equipment holds in its weapon slot; none while the hero holds no weapon, or when the scene has no
    /// equipment.
    static std::optional<HeroWeapon> Equipped();
};

} // namespace ostras
