#pragma once

#include <cstdint>

/// The words every piece of equipment is described in, shared by the hero, the gear, the summons and the arena.
/// The numbers are what saves, replies and the server store, so they never change.
namespace ostras {

enum class EquipSlot : int32_t { Weapon = 0, Helmet = 1, Armor = 2, Boots = 3, Bracelet = 4, Ring = 5 };

enum class EquipTier : int32_t { D = 0, C = 1, B = 2, A = 3, S = 4, SS = 5, SSS = 6 };

/// None is what older pieces carry; it counts as Godslayer wherever a piece is keyed, named or counted.
enum class WeaponAffinity : int32_t { None = 0, Divine = 1, Godslayer = 2 };

/// Also the weapon index of the hero and the skills. Pieces off the weapon slot are Sword.
enum class WeaponType : int32_t { Sword = 0, Staff = 1, Scythe = 2 };

} // namespace ostras
