#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/items/EnumText.h"

/// The words every piece of equipment is described in, shared by the hero, the gear, the summons and the arena.
/// The numbers are what saves, replies and the server store, so they never change; the names are also what the
/// player reads ("Divine Staff [A2]").
namespace ostras {

enum class EquipSlot : int32_t { Weapon = 0, Helmet = 1, Armor = 2, Boots = 3, Bracelet = 4, Ring = 5 };

enum class EquipTier : int32_t { D = 0, C = 1, B = 2, A = 3, S = 4, SS = 5, SSS = 6 };

/// None is what older pieces carry; it counts as Godslayer wherever a piece is keyed, named or counted.
enum class WeaponAffinity : int32_t { None = 0, Divine = 1, Godslayer = 2 };

/// Also the weapon index of the hero and the skills. Pieces off the weapon slot are Sword.
enum class WeaponType : int32_t { Sword = 0, Staff = 1, Scythe = 2 };

inline constexpr int EQUIP_SLOT_COUNT = 6;

template <>
struct EnumTexts<EquipSlot> {
    static constexpr std::array<std::string_view, 6> NAMES{"Weapon", "Helmet", "Armor", "Boots", "Bracelet", "Ring"};
};

template <>
struct EnumTexts<EquipTier> {
    static constexpr std::array<std::string_view, 7> NAMES{"D", "C", "B", "A", "S", "SS", "SSS"};
};

template <>
struct EnumTexts<WeaponAffinity> {
    static constexpr std::array<std::string_view, 3> NAMES{"None", "Divine", "Godslayer"};
};

template <>
struct EnumTexts<WeaponType> {
    static constexpr std::array<std::string_view, 3> NAMES{"Sword", "Staff", "Scythe"};
};

constexpr bool IsValidSlot(EquipSlot slot) {
    return static_cast<int32_t>(slot) >= 0 && static_cast<int32_t>(slot) < EQUIP_SLOT_COUNT;
}

} // namespace ostras
