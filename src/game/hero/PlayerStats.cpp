/*
 * Holds the hero's numbers within their limits, rates them as one combat power, and applies
 * shield, HP, healing and regeneration changes. Clamping writes the limited values back into the
 * fields, while the rating and multiplier methods only read them. Combat power joins an offence
 * half and a survival half, the latter scaled by an armour reference that is static and so shared
 * by all records. The HP methods depend on `Init`, because `currentHP` starts at 0, which counts
 * as dead.
 */
#include "game/hero/PlayerStats.h"

#include <algorithm>
#include <cmath>

#include "base/Math.h"
#include "base/Numbers.h"
#include "engine/scene/Engine.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/PassiveSkillTree.h"
#include "rules/hero/HeroLevels.h"

namespace ostras {

void PlayerStats::RaiseArmorReference(float value) {
    // Statics outlive a run of the engine, so the first call books a reset to 1000. The reset also
    // clears the flag, which lets the next run book its own.
    if (!_resetAtShutdown) {
        _resetAtShutdown = true;
        Engine::AtShutdown([] {
            _armorReference = 1000.0f;
            _resetAtShutdown = false;
        });
    }
    if (value > _armorReference) _armorReference = value;
}

void PlayerStats::Init() {
    // `maxHP` must hold its final value by now; raising it later does not fill `currentHP`.
    currentHP = maxHP;
    ClampAll();
}

void PlayerStats::ClampAll() {
    // `AttackInterval` divides by this value, so the floor above 0 keeps it finite: 0.3 gives
    // about 3.3 seconds between attacks.
    attackSpeed = Clamp(attackSpeed, 0.3f, CAP_ATTACK_SPEED);
    moveSpeed = Clamp(moveSpeed, 1.0f, CAP_MOVE_SPEED);
    evasionChance = Clamp(evasionChance, 0.0f, CAP_EVASION);
    damageTakenReduction = Clamp(damageTakenReduction, 0.0f, CAP_DMG_REDUCTION);
    skillCooldownReduction = Clamp(skillCooldownReduction, 0.0f, CAP_SKILL_CDR);
    blockChance = Clamp(blockChance, 0.0f, CAP_BLOCK);
}

// Covers the crit, tag and affinity fields that `ClampAll` leaves alone, and lets the two speeds
// fall to 0.1 rather than 0.3 and 1.
void PlayerStats::ClampToHardCaps() {
    critChance = Clamp(critChance, 0.0f, CAP_CRIT_CHANCE);
    attackSpeed = Clamp(attackSpeed, 0.1f, CAP_ATTACK_SPEED);
    blockChance = Clamp(blockChance, 0.0f, CAP_BLOCK);
    moveSpeed = Clamp(moveSpeed, 0.1f, CAP_MOVE_SPEED);
    skillCooldownReduction = Clamp(skillCooldownReduction, 0.0f, CAP_SKILL_CDR);
    evasionChance = Clamp(evasionChance, 0.0f, CAP_EVASION);
    damageTakenReduction = Clamp(damageTakenReduction, 0.0f, CAP_DMG_REDUCTION);
    critResist = Clamp(critResist, 0.0f, CAP_CRIT_RESIST);
    critDamageReduction = Clamp(critDamageReduction, 0.0f, CAP_CRIT_DMG_REDUCT);
    meleeDmgTakenReduction = Clamp(meleeDmgTakenReduction, 0.0f, CAP_TAG_DMG_TAKEN);
    rangedDmgTakenReduction = Clamp(rangedDmgTakenReduction, 0.0f, CAP_TAG_DMG_TAKEN);
    physicDmgTakenReduction = Clamp(physicDmgTakenReduction, 0.0f, CAP_TAG_DMG_TAKEN);
    magicDmgTakenReduction = Clamp(magicDmgTakenReduction, 0.0f, CAP_TAG_DMG_TAKEN);
    divineDmgResistance = Clamp(divineDmgResistance, 0.0f, CAP_AFFINITY_RESIST);
    godslayerDmgResistance = Clamp(godslayerDmgResistance, 0.0f, CAP_AFFINITY_RESIST);
}

int64_t PlayerStats::ExpToNextLevel() const {
    return HeroLevels::ExpToNextLevel(level);
}

float PlayerStats::ExpProgress() const {
    const int64_t needed = ExpToNextLevel();
    // Guards the division when the level needs nothing. The result has no upper limit: 150 of 100
    // needed gives 1.5.
    if (needed <= 0) return 0.0f;
    return static_cast<float>(currentExp) / static_cast<float>(needed);
}

// Adds the bonuses of all weapons, tags and target states together, though one hit cannot use them
// all. It serves the rating; `GetOutgoingMultiplier` picks those that apply to a hit.
float PlayerStats::TotalDamageBonus() const {
    return damageToMonsterPercent + meleeDmgIncrease + rangedDmgIncrease + physicDmgIncrease + magicDmgIncrease +
           divineDmgIncrease + godslayerDmgIncrease + divineSwordDmgIncrease + godslayerSwordDmgIncrease +
           divineStaffDmgIncrease + godslayerStaffDmgIncrease + godslayerScytheDmgIncrease + dmgToBleedingEnemy +
           dmgToCursedEnemy;
}

double PlayerStats::SetSpecialRating() const {
    // Counts ascension as if five stacks were held, and below the mean of the two executioner
    // bonuses. A step of 0.02 gives 1.1; bonuses of 0.2 and 0.2 give 1.2, so 1.32 together.
    double special = ascensionPerStack > 0.0f ? 1.0 + 5.0 * static_cast<double>(ascensionPerStack) : 1.0;
    if (executionerHighHPBonus > 0.0f || executionerLowHPBonus > 0.0f)
        special *= 1.0 + 0.5 * (static_cast<double>(executionerHighHPBonus) + executionerLowHPBonus);
    return special;
}

double PlayerStats::OffenseRating() const {
    const double atk = attack;
    // Grows with penetration but stays under 1.5 for positive values: attack 120 with penetration
    // 20 gives 1 + 0.5 * 20 / 140, about 1.07. The test on attack keeps the divisor from being 0.
    const double penetration = attack > 0.0f ? 1.0 + 0.5 * armorPenetration / (atk + armorPenetration) : 1.0;
    const double crit = 1.0 + (static_cast<double>(critDamage) - 1.0) * std::min(critChance, CAP_CRIT_CHANCE);
    const double speed = atk * std::min(attackSpeed, CAP_ATTACK_SPEED);
    return penetration * (1.0 + TotalDamageBonus()) * crit * speed * SetSpecialRating();
}

double PlayerStats::EffectiveHPRating() const {
    // Armour and magic resist count equally. An average equal to the reference gives a factor of
    // 1.5, so raising the reference lowers the rating of an unchanged hero.
    const double d = (static_cast<double>(defense) + magicResist) / 2.0;
    const double reference = std::max(static_cast<double>(_armorReference), 1.0);
    // What still gets through becomes a divisor, so a reduction of 0.5 doubles the rating. The 0.1
    // floor keeps the division finite.
    const double taken = std::max(1.0 - std::min(damageTakenReduction, CAP_DMG_REDUCTION), 0.1);
    const double dodged = std::max(1.0 - std::min(evasionChance, CAP_EVASION), 0.1);
    return (1.0 + 2.0 * lifeSteal) * (1.0 + d / (d + reference)) * maxHP / taken / dodged *
           (1.0 + 0.5 * std::min(blockChance, CAP_BLOCK));
}

int64_t PlayerStats::CombatPower() const {
    const double offense = OffenseRating();
    const double survival = EffectiveHPRating();
    // Must come before the root: two negative halves would multiply to a positive number and pass
    // as a real rating.
    if (offense <= 0.0 || survival <= 0.0) return 0;
    // The root balances the halves: doubling one raises the power by about 1.41, doubling both
    // doubles it. The default stats at full HP rate about 131.8 and 3169.8, which gives about
    // 3232.
    return RoundToLong(std::sqrt(offense * survival) * CP_SCALE);
}

float PlayerStats::EffectiveCritChance() const {
    // Only the top is limited here; `CombatCalculator` limits the bottom after subtracting the
    // enemy's crit resist.
    return std::min(critChance + _tempCritChance, CAP_CRIT_CHANCE);
}

float PlayerStats::ShieldFraction() const {
    if (_shieldMax <= 0.0f) return 0.0f;
    return Clamp01(_shieldHP / _shieldMax);
}

void PlayerStats::SetShield(float amount) {
    _shieldHP = std::max(amount, 0.0f);
    // The maximum is kept when damage drains the shield, so `ShieldFraction` has something to
    // divide by: set 200, lose 50, and it gives 0.75.
    _shieldMax = _shieldHP;
}

void PlayerStats::ClearShield() {
    _shieldHP = 0.0f;
    _shieldMax = 0.0f;
}

DamageIntake PlayerStats::TakeDamage(float amount) {
    if (amount <= 0.0f) return {};
    DamageIntake intake;
    float rest = amount;
    if (_shieldHP > 0.0f) {
        if (rest <= _shieldHP) {
            _shieldHP -= rest;
            return {rest, 0.0f};
        }
        // The hit breaks the shield and the remainder goes on to HP. With shield 50, HP 20 and a
        // hit of 80, 50 is absorbed and 30 is left over.
        intake.absorbedByShield = _shieldHP;
        rest -= _shieldHP;
        _shieldHP = 0.0f;
    }
    const float before = currentHP;
    currentHP = std::max(currentHP - rest, 0.0f);
    // Reports the HP really lost, not the overkill: in that case 20, not 30. It needs `before`,
    // since `currentHP` has already changed.
    intake.hpLost = std::min(rest, before);
    return intake;
}

void PlayerStats::Heal(float amount) {
    // Life steal lands after the blow that killed the hero has been counted; it must not raise the dead.
    if (IsDead()) return;
    currentHP = std::min(maxHP, currentHP + amount);
}

float PlayerStats::GetOutgoingMultiplier(DamageTag tag, uint64_t targetInstanceId, float targetHPFraction) const {
    const auto hero = PlayerController::Instance;
    // Compares addresses, so only the controller's own record gets its stacks. A copy, or a call
    // without a controller, counts 0.
    const int stacks = hero && &hero->stats == this ? hero->AscensionStacks() : 0;
    return GetOutgoingMultiplier(tag, targetInstanceId, targetHPFraction, HeroWeapon::Equipped(), stacks);
}

float PlayerStats::GetOutgoingMultiplier(DamageTag tag, uint64_t targetInstanceId, float targetHPFraction,
                                         std::optional<HeroWeapon> weapon, int ascensionStacks) const {
    // Additive bonuses are summed first and the runtime multipliers come after, so a new term's
    // place changes its worth. Melee 0.1, physical 0.2 and monster 0.1 give 1.4; four stacks of
    // 0.05 then make it 1.68.
    float m = 1.0f;
    if (const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
        tree && weapon && weapon->type == WeaponType::Scythe)
        m = 1.0f + tree->GetDyingBreathBonus(maxHP > 0.0f ? currentHP / maxHP : 1.0f);
    m += tag.IsMelee() ? meleeDmgIncrease : rangedDmgIncrease;
    m += tag.IsMagic() ? magicDmgIncrease : physicDmgIncrease;
    m += damageToMonsterPercent;
    if (weapon) {
        const bool divine = weapon->affinity == WeaponAffinity::Divine;
        m += divine ? divineDmgIncrease : godslayerDmgIncrease;
        switch (weapon->type) {
            case WeaponType::Sword: m += divine ? divineSwordDmgIncrease : godslayerSwordDmgIncrease; break;
            case WeaponType::Staff: m += divine ? divineStaffDmgIncrease : godslayerStaffDmgIncrease; break;
            case WeaponType::Scythe:
                if (!divine) m += godslayerScytheDmgIncrease;
                break;
        }
    }
    // Id 0 means no single target, so bleed and curse cannot be looked up and add nothing.
    if (const WeaponSpecialOption* option = WeaponSpecialOption::Instance.Get(); option && targetInstanceId != 0) {
        if (dmgToBleedingEnemy > 0.0f && option->HasBleed(targetInstanceId)) m += dmgToBleedingEnemy;
        if (dmgToCursedEnemy > 0.0f && option->HasCurse(targetInstanceId)) m += dmgToCursedEnemy;
    }
    m *= godFormMultiplier;
    if (ascensionPerStack > 0.0f && ascensionStacks > 0)
        m *= 1.0f + ascensionPerStack * static_cast<float>(ascensionStacks);
    // Exactly half HP takes the high bonus.
    const float executioner = targetHPFraction < 0.5f ? executionerLowHPBonus : executionerHighHPBonus;
    if (executioner > 0.0f) m *= 1.0f + executioner;
    return m;
}

float PlayerStats::GetIncomingReduction(DamageTag tag) const {
    const float byTag = (tag.IsMelee() ? meleeDmgTakenReduction : rangedDmgTakenReduction) +
                        (tag.IsMagic() ? magicDmgTakenReduction : physicDmgTakenReduction);
    // Sums the reductions before the cap, so 0.5, 0.3 and 0.2 reach 1.0 and return 0.9. Both
    // affinity resistances count, as the tag carries no affinity here.
    return Clamp(
        damageTakenReduction + byTag + reduceDmgFromMonsterPercent + divineDmgResistance + godslayerDmgResistance, 0.0f,
        CAP_DMG_REDUCTION);
}

bool PlayerStats::RollBlock() const {
    return Services::Random().Value() < blockChance;
}

void PlayerStats::RegenHP(float deltaTime) {
    // A dead hero must not regenerate, or the next frame would revive it.
    if (currentHP <= 0.0f || currentHP >= maxHP) return;
    // Scales with max HP and time: 3000 HP at 0.02 for half a second regains 30.
    currentHP = std::min(maxHP, currentHP + maxHP * hpRegenPercent * deltaTime);
}

} // namespace ostras
