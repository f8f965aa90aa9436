#pragma once

#include <cstdint>

/// What an option line of an equipment slot can be: one of 32 attributes at one of seven tiers. The numbers are
/// stored in saves and sent by the server's rerolls, so they never change.
namespace ostras {

enum class OptionAttribute : int32_t {
    AttackPower = 0,
    AttackSpeed = 1,
    ArmorPenetration = 2,
    MagicPenetration = 3,
    CritChance = 4,
    CritDamage = 5,
    Accuracy = 6,
    LifeSteal = 7,
    MeleeDmgIncrease = 8,
    RangeDmgIncrease = 9,
    PhysicDmgIncrease = 10,
    MagicDmgIncrease = 11,
    GodDmgIncrease = 12,
    GodSlayerDmgIncrease = 13,
    DamageToMonsters = 14,
    SkillCDReduction = 15,
    MaxHP = 16,
    HPRegen = 17,
    Defense = 18,
    MagicResist = 19,
    CritResist = 20,
    CritDmgReduction = 21,
    Evasion = 22,
    Block = 23,
    MeleeDmgTaken = 24,
    RangeDmgTaken = 25,
    PhysicDmgTaken = 26,
    MagicDmgTaken = 27,
    GodResistance = 28,
    GodSlayerResistance = 29,
    DmgReduction = 30,
    MoveSpeed = 31,
};

enum class OptionTier : int32_t { D = 0, C = 1, B = 2, A = 3, S = 4, SS = 5, SSS = 6 };

} // namespace ostras
