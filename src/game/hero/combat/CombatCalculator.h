#pragma once

#include <cstdint>

#include "game/hero/combat/EnemyHit.h"
#include "rules/hero/DamageTag.h"
#include "rules/items/EquipmentTypes.h"

/// The game's two damage formulas, hero to enemy and enemy to hero, and the damage reductions an enemy wears. The
/// formulas are pure functions of their arguments, the one armour constant and the game's random numbers, drawn in
/// a fixed order so that a seed replays a fight; they change nothing. All in `float`; nothing is rounded here.
///
/// Armour works the same both ways: a defence D (after penetration) takes min(D / (D + ArmorConstant), 0.8) of a
/// hit, so that defence equal to the constant halves it and no defence removes more than 80 %.
namespace ostras {

class PlayerStats;

class CombatCalculator {
public:
    static constexpr float MAX_MITIGATION = 0.8f;

    /// The armour constant of the level being fought, 1000 until a stage or battle sets its own; it keeps the
    /// last value set across scenes.
    static float ArmorConstant() { return _armorConstant; }
    static void SetArmorConstant(float value);

    /// The share of a hit that `defense` (after penetration, never below 0) takes away.
    static float Mitigation(float defense);

    /// The hero's hit on one enemy. A negative `enemyMagicResist` stands for none, so a magic hit meets the
    /// defence instead. A hit never deals less than 1.
    static DamageResult CalcPlayerToEnemy(const PlayerStats& atk, float enemyDef, float enemyEvasion,
                                          float enemyCritResist, float enemyMagicResist, DamageTag dmgTag);
    /// An enemy's hit on the hero: dodge, armour, crit, the hero's reductions and a variance; never less than 1
    /// unless dodged. Reads the attacker's side of `hit`; how the hero takes it is the hero's business.
    static DamageResult CalcEnemyToPlayer(const EnemyHit& hit, const PlayerStats& def);

private:
    static inline float _armorConstant = 1000.0f;
    static inline bool _resetAtShutdown = false;
};

/// The damage reductions of one enemy, as its data gives them: by the kind of the hero's weapon (steel for sword
/// and scythe, magic for the staff), by the weapon's affinity, and on everything. They multiply, and an enemy always
/// takes at least 5 %. The choice follows the weapon the hero holds, not the hit's tag.
struct EnemyDamageResistance {
    static constexpr float MIN_TAKEN = 0.05f;

    float physicReduction = 0.0f;
    float magicReduction = 0.0f;
    float divineReduction = 0.0f;
    /// Also against weapons of no affinity.
    float godslayerReduction = 0.0f;
    float allReduction = 0.0f;

    JSON_FIELDS(physicReduction, magicReduction, divineReduction, godslayerReduction, allReduction)

    /// Exactly 1 while every reduction is 0 or less; otherwise the product, at least `MIN_TAKEN`. Once any
    /// reduction is positive, a negative one makes the enemy take more.
    float GetMultiplier() const;
    bool IsIdle() const;

private:
    /// The hero's weapon, looked up at most once a frame however many enemies are hit.
    static void RefreshWeaponCache();

    static inline int64_t _cacheFrame = -1;
    static inline bool _cacheResetAtShutdown = false;
    static inline bool _haveWeapon = false;
    static inline WeaponType _weaponType = WeaponType::Sword;
    static inline WeaponAffinity _affinity = WeaponAffinity::None;
};

} // namespace ostras
