#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/items/EquipGrade.h"
#include "rules/items/EquipmentTypes.h"

/// The balance of equipment. A piece's main stat is a bonus to one hero stat, as a fraction (0.05 is 5 %), read by
/// slot and grade index and then multiplied by its reforge level's factor; the grade also caps the reforge level.
/// Armour and boots share a column, and so do bracelets and rings. The numbers are single-precision and written in
/// the shortest form that reads back the same. A slot or grade index outside the tables gives 0 for a stat and the
/// top cap for a reforge level.
namespace ostras {

class EquipmentTable {
public:
    static constexpr size_t GRADES = EquipGrade::MAX_INDEX + 1;

    static constexpr std::array<float, GRADES> WEAPON_ATK_PERCENT{
        0.026316f, 0.030325f, 0.038499f, 0.045985f, 0.05585f,  0.072426f, 0.089614f,  0.11194f,  0.14692f,  0.185619f,
        0.235957f, 0.312094f, 0.399779f, 0.514304f, 0.683935f, 0.884721f, 1.148085f,  1.532836f, 1.997408f, 2.609127f,
        3.494156f, 4.579088f, 6.012478f, 8.071425f, 10.62563f, 14.01004f, 18.844643f, 24.9f};
    static constexpr std::array<float, GRADES> HELMET_HP_PERCENT{
        0.105263f,  0.120313f,  0.151502f,  0.17949f,   0.216223f,  0.278119f, 0.341323f,
        0.422893f,  0.550529f,  0.689887f,  0.869848f,  1.141173f,  1.449911f, 1.850103f,
        2.440317f,  3.131069f,  4.030097f,  5.336939f,  6.897923f,  8.937209f, 11.87146f,
        15.431064f, 20.096733f, 26.759459f, 34.941124f, 45.695835f, 60.96495f, 79.9f};
    /// Armour's defence and boots' magic resistance.
    static constexpr std::array<float, GRADES> ARMOR_DEF_PERCENT{
        0.021053f, 0.024259f, 0.030797f, 0.036784f, 0.044673f, 0.05793f,   0.071675f,  0.089529f, 0.117501f, 0.148445f,
        0.188695f, 0.249573f, 0.319681f, 0.411244f, 0.546863f, 0.707382f,  0.917921f,  1.225493f, 1.596856f, 2.085827f,
        2.793246f, 3.660409f, 4.806047f, 6.451617f, 8.492917f, 11.197612f, 15.061138f, 19.9f};
    /// Bracelets' armour penetration and rings' magic penetration.
    static constexpr std::array<float, GRADES> BRACELET_APEN_PERCENT{
        0.016842f, 0.01936f,  0.024517f, 0.029211f, 0.03539f,  0.045779f, 0.056502f,  0.070404f, 0.092174f, 0.116164f,
        0.147299f, 0.194344f, 0.248328f, 0.318672f, 0.422725f, 0.545466f, 0.706081f,  0.940361f, 1.222319f, 1.592692f,
        2.127638f, 2.781335f, 3.642894f, 4.878228f, 6.405976f, 8.425365f, 11.304622f, 14.9f};
    static constexpr std::array<int, GRADES> REFORGE_CAPS{5,  5,  5,  5,  10, 10, 10, 10, 15, 15, 15, 15, 20, 20,
                                                          20, 20, 30, 30, 30, 30, 40, 40, 40, 40, 50, 50, 50, 50};

    /// The main stat of a piece of that slot and grade at reforge 0, as a fraction.
    static float GetBaseStat(EquipSlot slot, EquipGrade grade);
    static int GetMaxReforgeLevel(EquipGrade grade);
    /// "Attack", "HP", "Defense", "Magic Resist", "Armor Pen", "Magic Pen"; "" outside the six slots.
    static std::string_view GetStatName(EquipSlot slot);
    /// Every main stat reads as a percentage.
    static constexpr bool IsPercentStat(EquipSlot) { return true; }
};

/// What reforging multiplies a main stat by: 1 at level 0, rising ever faster to exactly 10 at level 50.
class ReforgeTable {
public:
    static constexpr int MAX_LEVEL = 50;

    /// The factors of levels 0..50, worked out once.
    static const std::array<float, MAX_LEVEL + 1>& Multipliers();
    /// 1 for level 0 or less; levels past 50 are 50.
    static float GetStatMultiplier(int level);

    /// The stones one attempt at the current level costs: 25 a try below level 5, up to 200,000 from level 45 on;
    /// nothing below level 0.
    static int64_t GetMaterialCost(int level);
    /// The chance of an attempt at the current level, in percent: sure at the first level of every band of five,
    /// ever slimmer within it, and 2 % from level 50 on.
    static float GetBaseRate(int level);
    /// The base chance raised by a tenth of itself for every failure since the last success, at most 100.
    static float GetActualRate(int level, int fails);
};

/// Affinity None is what older pieces carry, and counts as Godslayer wherever a piece is keyed, named, counted or
/// given a set bonus.
class EquipAffinityRules {
public:
    static constexpr WeaponAffinity Normalize(WeaponAffinity affinity) {
        return affinity == WeaponAffinity::None ? WeaponAffinity::Godslayer : affinity;
    }
    /// Only a weapon has a type; every other piece is Sword.
    static constexpr WeaponType NormalizeType(EquipSlot slot, WeaponType type) {
        return slot == EquipSlot::Weapon ? type : WeaponType::Sword;
    }
    /// Weapons never change affinity.
    static constexpr bool CanConvert(EquipSlot slot) { return slot != EquipSlot::Weapon; }
    static constexpr WeaponAffinity Opposite(WeaponAffinity affinity) {
        return affinity == WeaponAffinity::Divine ? WeaponAffinity::Godslayer : WeaponAffinity::Divine;
    }
};

} // namespace ostras
