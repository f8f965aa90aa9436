#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/hero/HeroWeapon.h"
#include "rules/hero/DamageTag.h"

/// Everything numeric about the hero in one plain record: what it hits with, what it wears against hits, its HP and
/// shield, its name, level and experience, and its purse. Besides the numbers it keeps the rules that belong to
/// them: the two clamp passes, the experience curve, the combat-power rating, shield and HP arithmetic, the hero's
/// outgoing damage multiplier and incoming reduction, block and regeneration. It raises no events: the hero
/// controller owns the one record (`PlayerController::Instance->stats`) and tells the world after changing it.
///
/// Fractions are 0..1 (0.05 is 5 %). Fields marked runtime are never saved.
namespace ostras {

/// How a hit on the hero was taken: first by the shield, then by HP.
struct DamageIntake {
    float absorbedByShield = 0.0f;
    float hpLost = 0.0f;

    bool AnyAbsorbed() const { return absorbedByShield > 0.0f; }
};

class PlayerStats {
public:
    static constexpr double CP_SCALE = 5.0;
    static constexpr float BLOCK_REDUCTION = 0.5f;
    static constexpr float BASE_MOVE_SPEED = 5.0f;

    static constexpr float CAP_CRIT_CHANCE = 0.75f;
    static constexpr float CAP_CRIT_RESIST = 0.75f;
    static constexpr float CAP_ATTACK_SPEED = 3.0f;
    static constexpr float CAP_MOVE_SPEED = 10.0f;
    static constexpr float CAP_BLOCK = 0.75f;
    static constexpr float CAP_EVASION = 0.75f;
    static constexpr float CAP_SKILL_CDR = 0.4f;
    static constexpr float CAP_DMG_REDUCTION = 0.9f;
    static constexpr float CAP_CRIT_DMG_REDUCT = 0.5f;
    static constexpr float CAP_TAG_DMG_TAKEN = 0.3f;
    static constexpr float CAP_AFFINITY_RESIST = 0.4f;
    static constexpr float MAX_ATTACK_SPEED = CAP_ATTACK_SPEED;
    static constexpr float MAX_EVASION = CAP_EVASION;
    static constexpr float MAX_DMG_REDUCTION = CAP_DMG_REDUCTION;
    static constexpr float MAX_MOVE_SPEED = CAP_MOVE_SPEED;
    static constexpr float MAX_CDR = CAP_SKILL_CDR;
    static constexpr float MAX_BLOCK_CHANCE = CAP_BLOCK;

    // Offence.
    float attack = 120.0f;
    /// Attacks a second.
    float attackSpeed = 1.0f;
    float armorPenetration = 20.0f;
    float magicPenetration = 20.0f;
    float critChance = 0.05f;
    float critDamage = 1.5f;
    float accuracy = 1.0f;
    float damageToMonsterPercent = 0.0f;
    float meleeDmgIncrease = 0.0f;
    float rangedDmgIncrease = 0.0f;
    float physicDmgIncrease = 0.0f;
    float magicDmgIncrease = 0.0f;
    float divineDmgIncrease = 0.0f;
    float godslayerDmgIncrease = 0.0f;
    /// Runtime: the multiplier step of each ascension stack the controller holds.
    float ascensionPerStack = 0.0f;
    /// Runtime: extra multipliers against targets at or above, and below, half HP.
    float executionerHighHPBonus = 0.0f;
    float executionerLowHPBonus = 0.0f;
    float divineSwordDmgIncrease = 0.0f;
    float godslayerSwordDmgIncrease = 0.0f;
    float divineStaffDmgIncrease = 0.0f;
    float godslayerStaffDmgIncrease = 0.0f;
    float godslayerScytheDmgIncrease = 0.0f;
    float dmgToBleedingEnemy = 0.0f;
    float dmgToCursedEnemy = 0.0f;
    /// Runtime: the whole outgoing multiplier while god form is on.
    float godFormMultiplier = 1.0f;

    // Defence.
    float maxHP = 3000.0f;
    /// Runtime; `Init` fills it.
    float currentHP = 0.0f;
    float defense = 60.0f;
    float magicResist = 60.0f;
    float critResist = 0.0f;
    float critDamageReduction = 0.0f;
    float lifeSteal = 0.0f;
    float evasionChance = 0.0f;
    float damageTakenReduction = 0.0f;
    float reduceDmgFromMonsterPercent = 0.0f;
    float meleeDmgTakenReduction = 0.0f;
    float rangedDmgTakenReduction = 0.0f;
    float physicDmgTakenReduction = 0.0f;
    float magicDmgTakenReduction = 0.0f;
    float divineDmgResistance = 0.0f;
    float godslayerDmgResistance = 0.0f;
    /// A block halves the hit.
    float blockChance = 0.0f;
    /// Of max HP, a second.
    float hpRegenPercent = 0.0f;
    /// Metres a second.
    float moveSpeed = 5.0f;
    float skillCooldownReduction = 0.0f;
    float goldBonusPercent = 0.0f;
    float expBonusPercent = 0.0f;

    // Who, how far, and the purse.
    std::string heroName = "Zorvane#1";
    /// The player code.
    std::string uid;
    int32_t level = 1;
    int64_t currentExp = 0;
    int64_t gold = 0;
    int64_t diamond = 0;
    int64_t crystal = 0;

    /// The armour constant that combat power divides by, 1000 at launch. It only grows while the game runs: each
    /// stage load offers its own, and only a larger one replaces it.
    static float ArmorReference() { return _armorReference; }
    static void RaiseArmorReference(float value);

    /// Full HP, then the soft clamp. Once, when the controller is made.
    void Init();
    /// The soft clamp: attack speed 0.3..3, move speed 1..10, evasion, damage-taken reduction, cooldown reduction
    /// and block to their caps.
    void ClampAll();
    /// The hard clamp, the last step of every stat composition.
    void ClampToHardCaps();

    int64_t ExpToNextLevel() const;
    /// `currentExp` over what the level takes; 0 when that is nothing.
    float ExpProgress() const;
    float TotalDamageBonus() const;
    double OffenseRating() const;
    double SetSpecialRating() const;
    double EffectiveHPRating() const;
    int64_t CombatPower() const;
    /// The crit chance a hit rolls with: with the temporary bonus, at most 0.75.
    float EffectiveCritChance() const;
    void AddTempCritChance(float amount) { _tempCritChance += amount; }
    float TempCritChance() const { return _tempCritChance; }

    float ShieldHP() const { return _shieldHP; }
    bool HasShield() const { return _shieldHP > 0.0f; }
    /// 0..1 of the shield as set; 0 without one.
    float ShieldFraction() const;
    /// A new shield replaces the old one.
    void SetShield(float amount);
    void ClearShield();

    /// Shield first, then HP; nothing for a hit of 0 or less.
    DamageIntake TakeDamage(float amount);
    /// Up to max HP. A dead hero is not healed: only a respawn or a full heal brings it back.
    void Heal(float amount);
    bool IsDead() const { return currentHP <= 0.0f; }
    /// The hero's multiplier for one hit of this tag on the enemy whose object has `targetInstanceId` (0 for no
    /// single target) at `targetHPFraction` of its HP.
    float GetOutgoingMultiplier(DamageTag tag, uint64_t targetInstanceId, float targetHPFraction) const;
    /// The same for a given weapon in hand and count of ascension stacks.
    float GetOutgoingMultiplier(DamageTag tag, uint64_t targetInstanceId, float targetHPFraction,
                                std::optional<HeroWeapon> weapon, int ascensionStacks) const;
    /// The reductions of a hit of this tag taken together, at most 0.9.
    float GetIncomingReduction(DamageTag tag) const;
    /// One draw of the game's random numbers against `blockChance`.
    bool RollBlock() const;
    /// Regains `hpRegenPercent` of max HP a second while alive and hurt.
    void RegenHP(float deltaTime);
    float AttackInterval() const { return 1.0f / attackSpeed; }

private:
    static inline float _armorReference = 1000.0f;
    static inline bool _resetAtShutdown = false;

    float _tempCritChance = 0.0f;
    float _shieldHP = 0.0f;
    float _shieldMax = 0.0f;
};

} // namespace ostras
