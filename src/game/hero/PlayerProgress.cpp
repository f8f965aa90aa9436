#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "game/hero/PlayerController.h"
#include "game/hero/StatGroups.h"
#include "game/items/EquipmentManager.h"
#include "game/progression/ShrineSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSystem.h"
#include "game/stage/DivinePowerFeedback.h"

// The hero's stat composition, its purse and its experience.
namespace ostras {
namespace {

const char* WeaponName(WeaponType type) {
    switch (type) {
        case WeaponType::Staff: return "Staff";
        case WeaponType::Scythe: return "Scythe";
        case WeaponType::Sword: break;
    }
    return "Sword";
}

/// What the passive tree adds to the stats the controller tracks, for the weapon in hand.
struct PassiveBake {
    float damageReduction = 0.0f;
    float lifeSteal = 0.0f;
    float cooldownReduction = 0.0f;
    float hpRegen = 0.0f;
};

PassiveBake PassiveBakeFor(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return {};
    switch (weapon) {
        case WeaponType::Staff:
            return {.damageReduction = tree->GetMysticGuardReduction(),
                    .cooldownReduction = tree->GetArcaneFlowReduction(),
                    .hpRegen = tree->GetManaRenewalRegen()};
        case WeaponType::Scythe:
            return {.damageReduction = tree->GetBoneArmorReduction(), .cooldownReduction = tree->GetScytheGlobalCDR()};
        case WeaponType::Sword: break;
    }
    return {.damageReduction = tree->GetSwordArmorReduction(),
            .lifeSteal = tree->GetLifeStealBonus(),
            .cooldownReduction = tree->GetGlobalCDR()};
}

/// The passive tree's share of the attack and max HP factors of the growth group.
float PassiveAttackBonus(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return 0.0f;
    switch (weapon) {
        case WeaponType::Staff: return tree->GetMysticPowerATK();
        case WeaponType::Scythe: return tree->GetReaperTrainingBonus();
        case WeaponType::Sword: break;
    }
    return tree->GetSwordTrainingBonus();
}

float PassiveHPBonus(WeaponType weapon) {
    const PassiveSkillTree* tree = PassiveSkillTree::Instance.Get();
    if (!tree) return 0.0f;
    float bonus = tree->GetVitalForceBonus();
    if (weapon == WeaponType::Staff) bonus += tree->GetArcaneVitalityHP();
    if (weapon == WeaponType::Scythe) bonus += tree->GetBloodVitalityHP();
    return bonus;
}

/// A bonus the controller adds itself, replacing what it added last time.
void ReplaceContribution(float& stat, float& last, float now) {
    stat += now - last;
    last = now;
}

} // namespace

float PlayerController::BaseMaxHP() const {
    return _baseMaxHP > 0.0f ? _baseMaxHP : stats.maxHP;
}
float PlayerController::BaseAttack() const {
    return _baseAttack > 0.0f ? _baseAttack : stats.attack;
}
float PlayerController::BaseDefense() const {
    return _baseDefense > 0.0f ? _baseDefense : stats.defense;
}
float PlayerController::BaseMagicResist() const {
    return _baseMagicResist > 0.0f ? _baseMagicResist : stats.magicResist;
}
float PlayerController::BaseAttackSpeed() const {
    return _baseAttackSpeed > 0.0f ? _baseAttackSpeed : stats.attackSpeed;
}
float PlayerController::BaseMoveSpeed() const {
    return _baseMoveSpeed > 0.0f ? _baseMoveSpeed : stats.moveSpeed;
}

void PlayerController::CaptureBases() {
    if (_baseMaxHP < 0.0f) _baseMaxHP = stats.maxHP;
    if (_baseAttack < 0.0f) _baseAttack = stats.attack;
    if (_baseDefense < 0.0f) _baseDefense = stats.defense;
    if (_baseMagicResist < 0.0f) _baseMagicResist = stats.magicResist;
}

void PlayerController::RefreshBonusStats() {
    if (auto toast = DivinePowerFeedback::Instance) toast->SnapshotPower();
    CaptureBases();
    const WeaponType weapon = HeroWeapon::Equipped().value_or(HeroWeapon{}).type;
    // The skill tier and the growth systems each bring their factors here as they join the scene;
    // a group without its system stays 1.
    const float tierBonus = SkillSystem::Instance ? SkillSystem::Instance->TierBonusPercent() : 0.0f;
    StatGroups attackGroups = StatGroups::New(tierBonus);
    attackGroups.progression += PassiveAttackBonus(weapon);
    StatGroups hpGroups = StatGroups::New(tierBonus);
    hpGroups.progression += PassiveHPBonus(weapon);
    StatGroups defenseGroups = StatGroups::New(tierBonus);
    StatGroups magicResistGroups = StatGroups::New(tierBonus);
    StatGroups armorPenGroups = StatGroups::New(0.0f);
    StatGroups magicPenGroups = StatGroups::New(0.0f);
    // The gear: each slot's main stat raises its own stat.
    if (const auto equipment = EquipmentManager::Instance) {
        attackGroups.gear = 1.0f + equipment->WeaponATKPercent();
        hpGroups.gear = 1.0f + equipment->HelmetHPPercent();
        defenseGroups.gear = 1.0f + equipment->ArmorDEFPercent();
        magicResistGroups.gear = 1.0f + equipment->BootsMRESPercent();
        armorPenGroups.gear = 1.0f + equipment->BraceletAPENPercent();
        magicPenGroups.gear = 1.0f + equipment->RingMPENPercent();
    }

    // The shrine: attack and HP each by a factor of its own, defence and penetration inside the growth group.
    if (const auto shrine = ShrineSystem::Instance) {
        attackGroups.shrine = 1.0f + shrine->AttackBonus();
        hpGroups.shrine = 1.0f + shrine->HPBonus();
        defenseGroups.progression += shrine->DefenseBonus();
        magicResistGroups.progression += shrine->DefenseBonus();
        armorPenGroups.progression += shrine->PenetrationBonus();
        magicPenGroups.progression += shrine->PenetrationBonus();
    }

    stats.attack = _baseAttack * attackGroups.Total();
    const float hpFraction = stats.maxHP > 0.0f ? stats.currentHP / stats.maxHP : 1.0f;
    stats.maxHP = _baseMaxHP * hpGroups.Total();
    stats.currentHP = stats.maxHP * hpFraction;
    stats.defense = _baseDefense * defenseGroups.Total();
    stats.magicResist = _baseMagicResist * magicResistGroups.Total();
    stats.armorPenetration = _baseArmorPen * armorPenGroups.Total();
    stats.magicPenetration = _baseMagicPen * magicPenGroups.Total();

    // Attributes: flat crit, and the element bonuses only while the attribute system is there.
    ReplaceContribution(stats.critChance, _prevAttrCritCh, 0.0f);
    ReplaceContribution(stats.critDamage, _prevAttrCritDmg, 0.0f);

    // The affinity set of the equipped pieces.
    stats.ascensionPerStack = 0.0f;
    stats.executionerHighHPBonus = 0.0f;
    stats.executionerLowHPBonus = 0.0f;
    ReplaceContribution(stats.divineDmgIncrease, _prevSetDivineDmg, 0.0f);
    ReplaceContribution(stats.godslayerDmgIncrease, _prevSetGodslayerDmg, 0.0f);
    ReplaceContribution(stats.damageTakenReduction, _prevSetDmgReduction, 0.0f);

    stats.attackSpeed = 1.0f * (_baseAttackSpeed > 0.0f ? _baseAttackSpeed : stats.attackSpeed);
    stats.moveSpeed = 1.0f * (_baseMoveSpeed > 0.0f ? _baseMoveSpeed : stats.moveSpeed);

    // The passive tree's share, by weapon.
    const PassiveBake passives = PassiveBakeFor(weapon);
    ReplaceContribution(stats.damageTakenReduction, _prevPassiveDmgRed, passives.damageReduction);
    ReplaceContribution(stats.lifeSteal, _prevPassiveLifeSteal, passives.lifeSteal);
    ReplaceContribution(stats.skillCooldownReduction, _prevPassiveCDR, passives.cooldownReduction);
    ReplaceContribution(stats.hpRegenPercent, _prevPassiveHPRegen, passives.hpRegen);
    log::Info("{}", format::Fill("[PassiveBake] weapon={0} dmgRed={1:F3} lifeSteal={2:F3} cdr={3:F3} hpRegen={4:F3} "
                                 "→ stats: dmgTaken={5:F3} ls={6:F3} cdr={7:F3} regen={8:F3}",
                                 {WeaponName(weapon), _prevPassiveDmgRed, _prevPassiveLifeSteal, _prevPassiveCDR,
                                  _prevPassiveHPRegen, stats.damageTakenReduction, stats.lifeSteal,
                                  stats.skillCooldownReduction, stats.hpRegenPercent}));

    stats.ClampToHardCaps();
    OnHealthChanged.Raise(stats.currentHP, stats.maxHP);
    if (auto toast = DivinePowerFeedback::Instance) toast->CheckPowerChange();
}

void PlayerController::HardRecalcStats() {
    log::Info("[PlayerController] HardRecalcStats: resetting all additive stats to base");
    for (float* additive : {&stats.damageToMonsterPercent,
                            &stats.meleeDmgIncrease,
                            &stats.rangedDmgIncrease,
                            &stats.physicDmgIncrease,
                            &stats.magicDmgIncrease,
                            &stats.divineDmgIncrease,
                            &stats.godslayerDmgIncrease,
                            &stats.ascensionPerStack,
                            &stats.executionerHighHPBonus,
                            &stats.executionerLowHPBonus,
                            &stats.divineSwordDmgIncrease,
                            &stats.godslayerSwordDmgIncrease,
                            &stats.divineStaffDmgIncrease,
                            &stats.godslayerStaffDmgIncrease,
                            &stats.godslayerScytheDmgIncrease,
                            &stats.dmgToBleedingEnemy,
                            &stats.dmgToCursedEnemy,
                            &stats.critResist,
                            &stats.critDamageReduction,
                            &stats.lifeSteal,
                            &stats.evasionChance,
                            &stats.damageTakenReduction,
                            &stats.reduceDmgFromMonsterPercent,
                            &stats.meleeDmgTakenReduction,
                            &stats.rangedDmgTakenReduction,
                            &stats.physicDmgTakenReduction,
                            &stats.magicDmgTakenReduction,
                            &stats.divineDmgResistance,
                            &stats.godslayerDmgResistance,
                            &stats.blockChance,
                            &stats.hpRegenPercent,
                            &stats.skillCooldownReduction,
                            &stats.goldBonusPercent,
                            &stats.expBonusPercent})
        *additive = 0.0f;
    stats.accuracy = 1.0f;
    stats.critChance = 0.05f;
    stats.critDamage = 1.5f;
    ClearAscension();
    ResetPassiveTracking();
    RefreshBonusStats();
    log::Info("{}", format::Fill("[HardRecalc] Result: ATK={0:F0} HP={1:F0} DEF={2:F0} DmgRed={3:P1} LS={4:P1} "
                                 "CDR={5:P1} Regen={6:P2}",
                                 {stats.attack, stats.maxHP, stats.defense, stats.damageTakenReduction, stats.lifeSteal,
                                  stats.skillCooldownReduction, stats.hpRegenPercent}));
}

void PlayerController::ResetPassiveTracking() {
    for (float* last : {&_prevAttrCritCh, &_prevAttrCritDmg, &_prevAttrPhysicDmg, &_prevAttrMagicDmg,
                        &_prevPassiveDmgRed, &_prevPassiveLifeSteal, &_prevPassiveCDR, &_prevPassiveHPRegen,
                        &_prevSetDivineDmg, &_prevSetGodslayerDmg, &_prevSetDmgReduction})
        *last = 0.0f;
}

bool PlayerController::ApplyServerCurrency(int64_t gold, int64_t diamond, int64_t crystal, std::string_view source) {
    if (gold < 0 || diamond < 0 || crystal < 0) {
        log::Error("[Currency] {} returned a negative balance — refused. {}", source,
                   format::Fill("gold={0:N0} diamond={1:N0} crystal={2:N0}", {gold, diamond, crystal}));
        return false;
    }
    stats.gold = gold;
    stats.diamond = diamond;
    stats.crystal = crystal;
    return true;
}

void PlayerController::AddGold(int64_t amount) {
    if (amount <= 0) return;
    stats.gold = SaturatingAdd(stats.gold, amount);
    if (stats.gold < 0)
        log::Error("[Currency] {}", format::Fill("Gold is negative ({0:N0}) after adding {1:N0} — the stored value "
                                                 "was already corrupt. Repair via GM tool.",
                                                 {stats.gold, amount}));
}

void PlayerController::AddDiamond(int64_t amount) {
    if (amount <= 0) return;
    stats.diamond = SaturatingAdd(stats.diamond, amount);
}

void PlayerController::AddExp(int64_t amount) {
    if (amount <= 0) return;
    stats.currentExp = SaturatingAdd(stats.currentExp, amount);
    while (stats.currentExp >= stats.ExpToNextLevel()) {
        stats.currentExp -= stats.ExpToNextLevel();
        stats.level = SaturatingAdd(stats.level, 1);
        OnLevelUp.Raise(stats.level);
    }
    OnExpChanged.Raise(stats.ExpProgress());
}

} // namespace ostras
