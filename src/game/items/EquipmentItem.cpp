/*
 * Builds equipment pieces with a normalized affinity and weapon type, and works out their stat,
 * name and colour from the rule tables on each call, so a changed reforge level shows at once.
 */
#include "game/items/EquipmentItem.h"

#include "base/Log.h"
#include "game/frame/NumberFormatter.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {

// The name is taken from the normalized type, not the argument. The reforge level stays 0, and a
// caller that restores a piece sets it afterwards.
std::shared_ptr<EquipmentItem> EquipmentItem::Create(EquipSlot slot, EquipGrade grade, WeaponAffinity affinity,
                                                     WeaponType weaponType) {
    auto item = std::make_shared<EquipmentItem>();
    item->slot = slot;
    item->grade = grade;
    item->affinity = EquipAffinityRules::Normalize(affinity);
    item->weaponType = EquipAffinityRules::NormalizeType(slot, weaponType);
    if (!IsValidSlot(slot)) {
        item->itemName = "Unknown";
    } else if (slot == EquipSlot::Weapon) {
        item->itemName = std::string(EnumName(item->weaponType));
    } else {
        item->itemName = std::string(EnumName(slot));
    }
    return item;
}

float EquipmentItem::BaseStat() const {
    return EquipmentTable::GetBaseStat(slot, grade);
}

float EquipmentItem::EffectiveStat() const {
    return BaseStat() * ReforgeTable::GetStatMultiplier(enhanceLevel);
}

std::string EquipmentItem::DisplayName() const {
    // A weapon's kind is read from its current type, while other slots use the stored name, so a
    // piece with an invalid slot shows as "Unknown".
    const std::string_view kind = slot == EquipSlot::Weapon ? EnumName(weaponType) : std::string_view(itemName);
    // Normalized again because the field is public and may have been set after Create.
    return fmt::format("{} {} [{}]", EnumName(EquipAffinityRules::Normalize(affinity)), kind, grade.Name());
}

Color EquipmentItem::TierColor() const {
    return EquipTierColor::Get(grade.tier);
}

std::string EquipmentItem::StatDisplay() const {
    // The stat is a fraction, so 0.026 is shown as 2.6%.
    return fmt::format("{}: {}%", EquipmentTable::GetStatName(slot), NumberFormatter::Format(EffectiveStat() * 100.0f));
}

Color EquipTierColor::Get(EquipTier tier) {
    switch (tier) {
        case EquipTier::D: return {0.75f, 0.75f, 0.75f};
        case EquipTier::C: return {0.2f, 0.8f, 0.2f};
        case EquipTier::B: return {0.3f, 0.5f, 1.0f};
        case EquipTier::A: return {0.7f, 0.3f, 0.9f};
        case EquipTier::S: return {1.0f, 0.85f, 0.0f};
        case EquipTier::SS: return {1.0f, 0.5f, 0.0f};
        case EquipTier::SSS: return {1.0f, 0.15f, 0.15f};
    }
    // Reached only by a number cast to the enum that names no tier.
    return WHITE;
}

} // namespace ostras
