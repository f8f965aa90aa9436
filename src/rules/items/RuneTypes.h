#pragma once

#include <cstdint>

/// What a rune is: its stat type and its rarity. A rune is keyed "{type}_{rarity}" by these numbers in the stock,
/// the slots, the save and the server's replies, so they never change. There is no rune type 0.
namespace ostras {

enum class RuneType : int32_t {
    CritDamage = 1,
    Movement = 2,
    MeleeDamage = 3,
    RangeDamage = 4,
    AttackPower = 5,
    WeaponPenetration = 6,
    MagicPenetration = 7,
    Defense = 8,
    MagicResistance = 9,
    AttackSpeed = 10,
    MonsterSlayer = 11,
    Divine = 12,
    Godslayer = 13,
    DivineResistance = 14,
    GodslayerResistance = 15,
    PhysicDamage = 16,
    MagicDamage = 17,
    DivineSword = 18,
    DivineStaff = 19,
    GodslayerSword = 20,
    GodslayerScythe = 21,
    Bleed = 22,
    Cursed = 23,
    Vital = 24,
    LifeSteal = 25,
    GodslayerStaff = 26,
};

enum class RuneRarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legend = 3 };

} // namespace ostras
