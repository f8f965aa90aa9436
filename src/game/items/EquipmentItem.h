#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"

/// One piece of equipment: its slot, grade, reforge level, affinity and, for a weapon, its type. A piece is a record
/// of its own, shared by whoever holds it (the equipped slots, a panel showing it). Every piece, whether it comes
/// from a save, a summon or a gift, is made by Create, so that an old piece's affinity None becomes Godslayer and a
/// piece off the weapon slot is always a Sword.
namespace ostras {

class EquipmentItem {
public:
    /// The weapon type's name for a weapon, else the slot's ("Helmet"); "Unknown" for a slot outside the six.
    std::string itemName;
    EquipSlot slot = EquipSlot::Weapon;
    EquipGrade grade;
    /// The reforge level.
    int enhanceLevel = 0;
    WeaponAffinity affinity = WeaponAffinity::Godslayer;
    WeaponType weaponType = WeaponType::Sword;

    static std::shared_ptr<EquipmentItem> Create(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                                 WeaponType weaponType);

    /// The main stat at reforge 0, as a fraction.
    float BaseStat() const;
    /// The main stat with the reforge level's factor: 0.05 is 5 %.
    float EffectiveStat() const;
    /// "Divine Staff [A2]".
    std::string DisplayName() const;
    Color TierColor() const;
    /// "Attack: 2.6%".
    std::string StatDisplay() const;
};

/// The colour of each tier, from grey D to red SSS; white for anything else.
class EquipTierColor {
public:
    static Color Get(EquipTier tier);
};

} // namespace ostras
