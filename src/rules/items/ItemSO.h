#pragma once

#include <string>

#include "base/Color.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/ItemTypes.h"

/// One entry of the item catalogue, as a designer writes it in content/items/: the id that the stock, the server
/// and every reward share, what the player reads and sees, and how a grant delivers it. An Equipment entry stands
/// for one piece, described by its slot, grade, affinity and weapon type. A new entry has these defaults.
namespace ostras {

struct ItemSO {
    std::string itemId;
    std::string itemName = "New Item";
    std::string description;
    /// A name of content/icons.txt.
    std::string icon;
    ItemCategory category = ItemCategory::Material;
    ItemRarity rarity = ItemRarity::Common;
    /// Not enforced by the stock.
    int32_t maxStack = 9999;
    EquipSlot equipSlot = EquipSlot::Weapon;
    EquipTier equipTier = EquipTier::D;
    /// The grade's level; a grant clamps it into 1..4.
    int32_t equipSubLevel = 1;
    WeaponAffinity weaponAffinity = WeaponAffinity::Divine;
    /// For a weapon only.
    WeaponType weaponType = WeaponType::Sword;
    /// Not read by the game.
    int32_t sellPrice = 0;
    CurrencyType sellCurrency = CurrencyType::Gold;

    /// The name's colour: green, blue, purple, gold and red from Uncommon to Mythic; white for Common.
    constexpr Color RarityColor() const {
        switch (rarity) {
            case ItemRarity::Uncommon: return {0.2f, 0.8f, 0.2f};
            case ItemRarity::Rare: return {0.3f, 0.5f, 1.0f};
            case ItemRarity::Epic: return {0.7f, 0.3f, 0.9f};
            case ItemRarity::Legendary: return {1.0f, 0.85f, 0.0f};
            case ItemRarity::Mythic: return {1.0f, 0.15f, 0.15f};
            case ItemRarity::Common: break;
        }
        return WHITE;
    }
};

} // namespace ostras
